/*
 * Runs the desktop app in a window and checks which view its start-up gates let through: first the
 * version check, then authentication, then the account type. A test prepares the user record, the
 * session and the minimum version, calls start(), and then settles or waits until the expected
 * view appears. Views are replaced as the state changes, so each test looks the current one up
 * again through shown() instead of keeping an old pointer.
 */
#include "app/providers/auth_providers.h"
#include "app/screens/account_unavailable_view.h"
#include "app/screens/auth_gates.h"
#include "app/screens/corvane_desktop_app.h"
#include "app/screens/desktop_shell.h"
#include "app/screens/force_update_screen.h"
#include "app/screens/login_screen.h"
#include "app/widgets/error_view.h"
#include "app/widgets/loading_view.h"
#include "screen_world.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace screens_testing;

class GatesTest : public ::testing::Test, public ScreenWorld {
protected:
    // The version belongs to the whole process, so TearDown clears it again. 1.0.0 lies between
    // the two minimums used below, 0.1.0 and 1.2.0.
    void SetUp() override { QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0")); }
    void TearDown() override { QCoreApplication::setApplicationVersion(QString()); }

    // Whatever the first screen depends on must be set up before this call. The window owns the
    // app widget; the fixture only keeps a pointer to it.
    void start() {
        window.setCentralWidget(app = new CorvaneDesktopApp(container));
        ASSERT_TRUE(showWindow());
    }
    void settle() {
        drainEvents(20);
        // Sent explicitly, because plain event processing outside a running event loop can leave
        // objects passed to deleteLater() alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The view that fills the window, through the gates.
    QWidget* shown() const {
        // The order of the casts follows the nesting: an owner's shell is reached through
        // AuthGate, then UserTypeGate. A view that is no gate, such as the force-update screen,
        // fails both casts and is returned as it is.
        QWidget* v = app->view();
        if (auto* gate = qobject_cast<AuthGate*>(v)) v = gate->view();
        if (auto* gate = qobject_cast<UserTypeGate*>(v)) v = gate->view();
        return v;
    }
    // Null while a view of another type is shown, which lets the waits below poll it.
    template <class T>
    T* shownAs() const {
        return qobject_cast<T*>(shown());
    }
    void setMinimumVersion(const QString& minimum) {
        firestore::Map config;
        config[QStringLiteral("minDesktopVersion")] = minimum;
        runTask(db->doc(QStringLiteral("config/app")).set(config));
    }

    CorvaneDesktopApp* app = nullptr;
};

TEST_F(GatesTest, TheSpinnerStaysUntilTheVersionCheckAnswers) {
    // Done by hand instead of with start(), so that the view is checked before the window is
    // shown. At that point std::nullopt means the check has not answered; false, later, means this
    // build may go on.
    window.setCentralWidget(app = new CorvaneDesktopApp(container));
    EXPECT_NE(qobject_cast<LoadingView*>(app->view()), nullptr);
    EXPECT_EQ(app->needsForceUpdate(), std::nullopt);
    ASSERT_TRUE(showWindow());
    settle();
    EXPECT_EQ(app->needsForceUpdate(), false);
    EXPECT_NE(shownAs<LoginScreen>(), nullptr);
}

TEST_F(GatesTest, AnOldBuildSeesOnlyTheForceUpdateScreenEvenWhenSignedIn) {
    putUserRecord(QStringLiteral("owner"));
    signInDirectly();
    // 1.2.0 is above the running 1.0.0. The signed-in owner would otherwise reach the shell, so
    // this shows that the version check comes first.
    setMinimumVersion(QStringLiteral("1.2.0"));
    start();
    settle();
    ASSERT_NE(shownAs<ForceUpdateScreen>(), nullptr);
    // Lowering the minimum while the program runs changes nothing until the next start.
    setMinimumVersion(QStringLiteral("0.1.0"));
    settle();
    EXPECT_NE(shownAs<ForceUpdateScreen>(), nullptr);
    EXPECT_EQ(ForceUpdateScreen::downloadUrl().path(), QStringLiteral("/download.html"));
}

TEST_F(GatesTest, WithoutAUserTheSignInScreenShowsWithoutMessage) {
    start();
    settle();
    auto* login = shownAs<LoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->errorText(), std::nullopt);
}

TEST_F(GatesTest, AnOwnerGetsTheShellAfterSigningIn) {
    putUserRecord(QStringLiteral("owner"));
    start();
    settle();
    auto* login = shownAs<LoginScreen>();
    ASSERT_NE(login, nullptr);
    // findChild goes by type and object name, so these names must match the ones the login screen
    // sets.
    login->findChild<QLineEdit*>(QStringLiteral("loginEmail"))->setText(auth_testing::kEmail);
    login->findChild<QLineEdit*>(QStringLiteral("loginPassword"))->setText(auth_testing::kPassword);
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("loginSubmit")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<DesktopShell>() != nullptr; }, 10000));
    EXPECT_EQ(shownAs<DesktopShell>()->selectedSection(), 0);
}

TEST_F(GatesTest, AnotherAccountTypeIsToldAndSignedOut) {
    putUserRecord(QStringLiteral("client"));
    signInDirectly();
    start();
    // The message is on screen before the sign-out has happened.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<LoginScreen>() != nullptr; }, 10000));
    EXPECT_EQ(shownAs<LoginScreen>()->errorText(), QStringLiteral("Accès réservé aux propriétaires de salon."));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !signedIn(); }, 10000));
    settle();
    // Looked up again after the sign-out, since this is a different screen from the one with the
    // message. AuthGate now shows it directly, with no UserTypeGate in between.
    auto* plain = shownAs<LoginScreen>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->errorText(), std::nullopt);
    EXPECT_EQ(qobject_cast<AuthGate*>(app->view())->view(), plain) << "the authentication gate's own sign-in screen";
}

TEST_F(GatesTest, WithoutAUserRecordTheOwnerCanRetryOrSignOut) {
    signInDirectly();
    start();
    settle();
    EXPECT_NE(shownAs<LoadingView>(), nullptr) << "still trying";
    ASSERT_TRUE(waitWhileTimePasses([this] { return shownAs<AccountUnavailableView>() != nullptr; }));
    auto* unavailable = shownAs<AccountUnavailableView>();
    // One request for each try, so a change to the number of tries changes this count.
    EXPECT_EQ(server.requests().size(), 3) << "three tries, each ending with the REST read";

    // The record appears: "Réessayer" loads it again and the owner reaches the shell.
    putUserRecord(QStringLiteral("owner"));
    QTest::mouseClick(unavailable->findChild<QPushButton*>(QStringLiteral("accountRetry")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<DesktopShell>() != nullptr; }, 10000));

    // Without a record again, "Se déconnecter" leaves.
    runTask(db->collection(QStringLiteral("users")).doc(owner.uid).remove());
    // Makes the provider load the user again, so that the app notices the removed record.
    container.invalidate(userModelProvider);
    ASSERT_TRUE(waitWhileTimePasses([this] { return shownAs<AccountUnavailableView>() != nullptr; }));
    // The earlier pointer belongs to a view that the shell has since replaced.
    unavailable = shownAs<AccountUnavailableView>();
    QTest::mouseClick(unavailable->findChild<QPushButton*>(QStringLiteral("accountSignOut")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return shownAs<LoginScreen>() != nullptr; }, 10000));
    EXPECT_FALSE(signedIn());
}

}  // namespace
