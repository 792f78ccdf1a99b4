// One table of identity behaviour, run over the embedded backend and over the REST backend
// against the cloud CLI's identity emulator: both must give the sign-in screen the same codes
// and the account the same life (refresh, restart, reset, unlink, deletion).

#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/auth/rest_identity_backend.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/firestore.h"
#include "platform/http/client.h"
#include "support/firebase_emulator.h"
#include "support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

const QString kEmail = QStringLiteral("owner@salon.ma");
const QString kPassword = QStringLiteral("correct-horse");

// The service behind a backend, with the administrator's levers the tests need.
class IdentityPeer {
public:
    // The fixture deletes its peer through this base type, so the destructor has to be virtual.
    virtual ~IdentityPeer() = default;
    virtual std::shared_ptr<auth::IdentityBackend> backend() = 0;
    // Returns the new account's uid, which the other two levers take to find the account.
    virtual QString createAccount(const QString& email, const QString& password) = 0;
    virtual void disable(const QString& uid) = 0;
    virtual void addPhone(const QString& uid) = 0;
};

// Runs the embedded backend on its own in-memory database and temporary folder, so nothing passes
// from one test to the next.
class EmbeddedPeer final : public IdentityPeer {
public:
    std::shared_ptr<auth::IdentityBackend> backend() override { return m_backend; }
    QString createAccount(const QString& email, const QString& password) override {
        return runTask(m_backend->createAccount(email, password)).uid;
    }
    void disable(const QString& uid) override { update(uid, {{"disabled", true}}); }
    void addPhone(const QString& uid) override {
        // The update replaces the whole array, so "password" must be listed again or the account
        // would lose it.
        update(uid, {{"providerIds", firestore::Array{"password", "phone"}}});
    }

private:
    void update(const QString& uid, const firestore::Map& change) {
        // Writes straight to the stored account document, past the backend. The collection and
        // field names must therefore match those the backend reads.
        runTask(m_db->collection("_auth_accounts").doc(uid).update(change));
    }
    // The order of these members matters: the backend is built from the database and the folder,
    // so both must be declared before it, and they are destroyed after it.
    std::unique_ptr<firestore::Firestore> m_db = firestore::Firestore::inMemory();
    QTemporaryDir m_dataDir;
    std::shared_ptr<auth::EmbeddedIdentityBackend> m_backend = std::make_shared<auth::EmbeddedIdentityBackend>(
        *m_db, cloudapp::Outbox::inDataFolder(m_dataDir.path()).deliverer());
};

// The emulator, emptied for each test; accounts are made and changed through its REST API with
// the administrator's bearer that only the emulator accepts.
class EmulatorPeer final : public IdentityPeer {
public:
    explicit EmulatorPeer(const QString& host) : m_origin("http://" + host) {
        // Without this the account of the previous test would still exist, and creating the same
        // address again in SetUp would collide with it.
        runTask(m_http.send(http::Method::Delete,
                            QUrl(m_origin + "/emulator/v1/projects/" + testing_support::FirebaseEmulator::kProjectId +
                                 "/accounts")));
    }
    std::shared_ptr<auth::IdentityBackend> backend() override {
        auth::RestIdentityOptions options;
        options.apiKey = "emulator-key";
        options.identityBase = QUrl(m_origin + "/identitytoolkit.googleapis.com");
        options.secureTokenBase = QUrl(m_origin + "/securetoken.googleapis.com");
        // Each call builds a new backend over the same HTTP client, while the embedded peer hands
        // out one shared backend. The fixture calls this once and keeps the result.
        return std::make_shared<auth::RestIdentityBackend>(options, m_http);
    }
    QString createAccount(const QString& email, const QString& password) override {
        // Ordinary sign-up with the API key, without the administrator's bearer; localId in the
        // answer is the uid.
        return post("accounts:signUp?key=emulator-key", {{"email", email}, {"password", password}})
            .value("localId")
            .toString();
    }
    void disable(const QString& uid) override { admin({{"localId", uid}, {"disableUser", true}}); }
    void addPhone(const QString& uid) override { admin({{"localId", uid}, {"phoneNumber", "+212600000009"}}); }

private:
    void admin(const QJsonObject& body) {
        post(QStringLiteral("projects/%1/accounts:update").arg(testing_support::FirebaseEmulator::kProjectId), body,
             {"Authorization", "Bearer owner"});
    }
    QJsonObject post(const QString& method, const QJsonObject& body, std::pair<QByteArray, QByteArray> extra = {}) {
        http::Headers headers{{"Content-Type", "application/json"}};
        // A default pair has an empty name and means that no further header is sent.
        if (!extra.first.isEmpty()) headers.append(extra);
        const http::Response r =
            runTask(m_http.send(http::Method::Post, QUrl(m_origin + "/identitytoolkit.googleapis.com/v1/" + method),
                                headers, QJsonDocument(body).toJson()));
        // A fatal assertion cannot be used in a function that returns a value, so a bad status is
        // reported and the parsing goes on. A body that is not JSON then gives an empty object,
        // and the caller sees an empty uid.
        EXPECT_EQ(r.status, 200) << r.body.toStdString();
        return QJsonDocument::fromJson(r.bytes).object();
    }
    QString m_origin;
    http::NetworkClient m_http;
};

enum class Kind { Embedded, Emulator };

// Holds one account, one credential store and the client under test. The peer creates the account
// before the client starts, and each client made by start() shares the same backend, store and
// session key, which is how a test imitates a restart.
class IdentitySuite : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Embedded) {
            peer = std::make_unique<EmbeddedPeer>();
        } else {
            auto& emulator = testing_support::FirebaseEmulator::shared("auth");
            // The skip leaves SetUp at once, and googletest then does not run the test body, so
            // the null client is not touched.
            if (!emulator.running()) GTEST_SKIP() << "identity emulator unavailable: " << emulator.skipReason().toStdString();
            peer = std::make_unique<EmulatorPeer>(emulator.authHost());
        }
        uid = peer->createAccount(kEmail, kPassword);
        backend = peer->backend();
        client = start();
    }
    std::unique_ptr<auth::Auth> start() { return std::make_unique<auth::Auth>(backend, store, "suite:session"); }
    // Runs the task to its end and returns the error code, or an empty string on success. Only
    // CloudError is turned into a code; another exception passes through and fails the test.
    QString failure(QCoro::Task<> task) {
        try {
            runTask(std::move(task));
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return {};
    }
    // Drops the returned user so that the call fits failure(). The strings are taken by value
    // because a coroutine may outlive the arguments of its caller.
    QCoro::Task<> signIn(QString email, QString password) {
        co_await client->signInWithEmailAndPassword(email, password);
    }

    // The peer comes first so that it is destroyed last: it owns the database or the HTTP client
    // that the backend was built on.
    std::unique_ptr<IdentityPeer> peer;
    std::shared_ptr<auth::IdentityBackend> backend;
    std::shared_ptr<auth::MemoryCredentialStore> store = std::make_shared<auth::MemoryCredentialStore>();
    std::unique_ptr<auth::Auth> client;
    QString uid;
};

TEST_P(IdentitySuite, SignInCodes) {
    struct Case {
        const char* code;  // "" : signed in
        QString email, password;
        bool disabled = false;
    };
    // The disabled row must stay last, since all rows share one account and nothing enables it
    // again.
    const Case cases[] = {
        {"user-not-found", "nobody@salon.ma", kPassword},
        {"wrong-password", kEmail, "wrong-horse"},
        {"invalid-email", "not-an-email", kPassword},
        {"", kEmail, kPassword},
        {"user-disabled", kEmail, kPassword, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.email.toStdString());
        // Clears the session of a row that signed in; otherwise the check of currentUser() below
        // would see the earlier user after a failed attempt.
        runTask(client->signOut());
        if (c.disabled) peer->disable(uid);
        EXPECT_EQ(failure(signIn(c.email, c.password)), c.code);
        EXPECT_EQ(bool(client->currentUser()), QString(c.code).isEmpty());
    }
}

TEST_P(IdentitySuite, SignedInAccountRefreshesAndSurvivesARestart) {
    runTask(signIn(kEmail, kPassword));
    const auth::User user = *client->currentUser();
    EXPECT_EQ(user.uid, uid);
    EXPECT_EQ(user.email, kEmail);
    EXPECT_EQ(user.providerIds, QStringList{"password"});
    // The time comes from the backend, so a difference of up to a minute either way is accepted.
    EXPECT_LT(std::abs(user.lastSignInTime.secsTo(QDateTime::currentDateTimeUtc())), 60);

    EXPECT_FALSE(runTask(client->getIdToken(true)).isEmpty());
    EXPECT_TRUE(runTask(store->read("suite:session")));

    // The new client is built before the assignment destroys the old one. It can learn of the
    // session only through the store and the backend they share.
    client = start();  // the program starts again with the stored session
    std::optional<auth::User> restored;
    // An empty user may mean "signed out" or "nothing reported yet"; this flag tells the two
    // apart.
    bool known = false;
    async::Subscription s = client->idTokenChanges().subscribe([&](const std::optional<auth::User>& u) {
        restored = u;
        known = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return known; }, 10000));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->uid, uid);
    EXPECT_FALSE(runTask(client->getIdToken()).isEmpty());
}

TEST_P(IdentitySuite, PasswordResetIsAcceptedForAnAccountOnly) {
    EXPECT_EQ(failure(client->sendPasswordResetEmail(kEmail)), "");
    EXPECT_EQ(failure(client->sendPasswordResetEmail("nobody@salon.ma")), "user-not-found");
}

TEST_P(IdentitySuite, UnlinkingThePhoneLeavesThePassword) {
    // The phone is added before the sign-in so that the user the client receives already lists it.
    peer->addPhone(uid);
    runTask(signIn(kEmail, kPassword));
    EXPECT_TRUE(client->currentUser()->providerIds.contains("phone"));
    runTask(client->unlink("phone"));
    EXPECT_EQ(client->currentUser()->providerIds, QStringList{"password"});
    // The second attempt finds no phone left, which must be an error and not a silent success.
    EXPECT_EQ(failure(client->unlink("phone")), "no-such-provider");
    runTask(client->signOut());
    runTask(signIn(kEmail, kPassword));  // the password still signs in
}

TEST_P(IdentitySuite, DeletedAccountIsGoneAndSignedOut) {
    runTask(signIn(kEmail, kPassword));
    runTask(client->deleteUser());
    EXPECT_FALSE(client->currentUser());
    // The stored session must go as well, or the next start would try to restore a deleted
    // account.
    EXPECT_FALSE(runTask(store->read("suite:session")));
    EXPECT_EQ(failure(signIn(kEmail, kPassword)), "user-not-found");
}

INSTANTIATE_TEST_SUITE_P(Backends, IdentitySuite, testing::Values(Kind::Embedded, Kind::Emulator),
                         [](const auto& info) { return info.param == Kind::Embedded ? "Embedded" : "Emulator"; });

}  // namespace
