#pragma once

#include "app/core/services/app_localizations.h"
#include "app/core/services/auth_test_world.h"
#include "platform/auth/identity_backend.h"
#include "platform/channel/registry.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/state/container.h"
#include "support/pending_work.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <deque>
#include <functional>

namespace screens_testing {

using testing_support::drainEvents;
using testing_support::runTask;

// The embedded identity service with failures on demand: each queued failure answers one
// sign-in (or one reset request) instead of the service.
class ScriptedIdentityBackend final : public auth::IdentityBackend {
public:
    explicit ScriptedIdentityBackend(std::shared_ptr<auth::IdentityBackend> real) : m_real(std::move(real)) {}

    std::deque<std::function<void()>> signInFailures;
    std::deque<std::function<void()>> resetFailures;
    int signInCalls = 0;
    int resetCalls = 0;

    void failSignIn(const QString& code) { signInFailures.push_back(thrower(code)); }

    QCoro::Task<auth::Session> signInWithPassword(QString email, QString password) override {
        ++signInCalls;
        if (!signInFailures.empty()) {
            auto fail = signInFailures.front();
            signInFailures.pop_front();
            fail();
        }
        auth::Session session = co_await m_real->signInWithPassword(email, password);
        co_return session;
    }
    QCoro::Task<auth::Session> refreshSession(QString token) override { return m_real->refreshSession(token); }
    QCoro::Task<> signOut(QString token) override { return m_real->signOut(token); }
    QCoro::Task<> sendPasswordResetEmail(QString email) override {
        ++resetCalls;
        if (!resetFailures.empty()) {
            auto fail = resetFailures.front();
            resetFailures.pop_front();
            fail();
        }
        return m_real->sendPasswordResetEmail(email);
    }
    QCoro::Task<auth::User> unlinkProvider(QString idToken, QString providerId) override {
        return m_real->unlinkProvider(idToken, providerId);
    }
    QCoro::Task<> deleteAccount(QString idToken) override { return m_real->deleteAccount(idToken); }

    static std::function<void()> thrower(const QString& code) {
        return [code] { throw async::CloudError(code, QStringLiteral("scripted")); };
    }

private:
    std::shared_ptr<auth::IdentityBackend> m_real;
};

// Everything the screens need, in memory: the document store, the identity client over the
// scripted backend, preferences, a fake clock, the host's channel registry (recording the set-up
// channel's calls and answering none, as the host does), the state container and a main window.
class ScreenWorld : public testing_support::AuthServiceWorld {
public:
    ScreenWorld() {
        auth::Auth::setInstance(&identity);
        prefs::Preferences::setInstance(&preferences);
        channel::Registry::setInstance(&registry);
        registry.setMethodCallHandler(QStringLiteral("com.quorlin.corvaneDesktop/setup"),
                                      [this](const channel::MethodCall& call) -> QCoro::Task<QVariant> {
                                          setupCalls << call.method;
                                          throw channel::notImplemented(QStringLiteral("setup"), call.method);
                                          co_return QVariant();
                                      });
        server.answer(testing_support::RestTestServer::Answer{404, "{}"});
        window.resize(1280, 800);
    }
    ~ScreenWorld() {
        window.setCentralWidget(nullptr);
        drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The root view sets the language process-wide; the next test starts from none.
        AppLocalizations::setCurrent(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        channel::Registry::setInstance(nullptr);
        prefs::Preferences::setInstance(nullptr);
        auth::Auth::setInstance(nullptr);
    }

    bool showWindow() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowExposed(&window);
    }
    // The owner's user document, with the keys a stored account has.
    void putUserRecord(const QString& userType, const QString& fullName = QStringLiteral("Salma Idrissi")) {
        firestore::Map data;
        data[QStringLiteral("email")] = auth_testing::kEmail;
        data[QStringLiteral("fullName")] = fullName;
        data[QStringLiteral("userType")] = userType;
        data[QStringLiteral("createdAt")] = firestore::Timestamp::fromDateTime(clock.now());
        putUser(data);
    }
    void signInDirectly() {
        runTask(identity.signInWithEmailAndPassword(auth_testing::kEmail, auth_testing::kPassword));
        drainEvents();
    }
    bool signedIn() const { return identity.currentUser().has_value(); }
    // Serves the event loop and moves the fake clock on, half a second at a time, until done()
    // holds (the user record's waits between tries pass this way).
    template <class P>
    bool waitWhileTimePasses(P done) {
        return QTest::qWaitFor(
            [&] {
                if (done()) return true;
                clock.advance(std::chrono::milliseconds(500));
                return false;
            },
            15000);
    }

    std::shared_ptr<ScriptedIdentityBackend> scripted = std::make_shared<ScriptedIdentityBackend>(backend);
    auth::Auth identity{scripted, store, QStringLiteral("screens:session")};
    prefs::MemoryPreferences preferences;
    channel::Registry registry;
    QStringList setupCalls;
    testing_support::PendingWorkFinisher pendingWork{clock};  // runs once the container below is gone
    state::Container container;
    QMainWindow window;
};

}  // namespace screens_testing
