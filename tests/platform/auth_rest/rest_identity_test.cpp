// The identity client over the REST backend, against a canned service on a loopback server: the
// requests as the public reference has them, every error name the sign-in screen knows, failures
// of the network, and no token in any diagnostic.

#include "canned_identity_service.h"

#include "platform/async/fake_clock.h"
#include "platform/auth/auth.h"
#include "platform/auth/default_auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/auth/rest_identity_backend.h"
#include "platform/cloudapp/cloud_options.h"
#include "platform/firestore/firestore.h"
#include "platform/http/client.h"
#include "support/run_task.h"

#include <QSettings>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace auth_rest_testing;
using testing_support::runTask;

namespace {

const QString kSessionKey = QStringLiteral("test:session");

// Gives the CloudError code of a task, or "(none)" when it succeeds, a text that stands out in a
// failed comparison. Other exceptions pass through to the test.
QString failureCode(QCoro::Task<> task) {
    try {
        runTask(std::move(task));
    } catch (const async::CloudError& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// Waits until the client has looked at its stored session and said who is signed in.
void waitUntilKnown(const auth::Auth& client) {
    bool known = false;
    async::Subscription s = client.idTokenChanges().subscribe([&](const std::optional<auth::User>&) { known = true; });
    // A failed assertion here leaves only this helper, so the calling test still runs on to its
    // own checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return known; }, 5000));
}

// Connects a client to the canned service over real HTTP on the loopback interface. The members
// are in the order they need: start() runs as the initialiser of the client and uses the service,
// the network and the store, so these must be declared above it.
class RestIdentityTest : public testing::Test {
protected:
    CannedIdentityService service;
    http::NetworkClient network;
    std::shared_ptr<auth::MemoryCredentialStore> store = std::make_shared<auth::MemoryCredentialStore>();
    std::unique_ptr<auth::Auth> client = start();

    // Builds a new backend on each call, so after a restart nothing but the credential store links
    // the new client with the old one.
    std::shared_ptr<auth::RestIdentityBackend> backend() {
        auth::RestIdentityOptions options;
        options.apiKey = QStringLiteral("test-api-key");
        options.identityBase = QUrl(service.identityBase());
        options.secureTokenBase = QUrl(service.secureTokenBase());
        return std::make_shared<auth::RestIdentityBackend>(options, network);
    }
    std::unique_ptr<auth::Auth> start() { return std::make_unique<auth::Auth>(backend(), store, kSessionKey); }
    QString signInFailure(const QString& email, const QString& password) {
        // The lambda has no captures because they would live in the closure and not in the
        // coroutine's frame; the client and the strings go in as parameters instead.
        return failureCode([](auth::Auth& a, QString e, QString p) -> QCoro::Task<> {
            co_await a.signInWithEmailAndPassword(e, p);
        }(*client, email, password));
    }
    void signIn() { runTask(client->signInWithEmailAndPassword(service.kEmail, service.kPassword)); }
};

TEST_F(RestIdentityTest, ServiceErrorNamesBecomeTheSignInScreensCodes) {
    // The attempts row has explanatory text after the error name, so the name must be recognised
    // without comparing the whole message. The API key row has no known name and shows the
    // fallback, internal-error.
    const std::vector<std::pair<QString, QString>> cases = {
        {"EMAIL_NOT_FOUND", "user-not-found"},
        {"INVALID_PASSWORD", "wrong-password"},
        {"INVALID_LOGIN_CREDENTIALS", "invalid-credential"},
        {"INVALID_EMAIL", "invalid-email"},
        {"USER_DISABLED", "user-disabled"},
        {"TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled", "too-many-requests"},
        {"PASSWORD_LOGIN_DISABLED", "operation-not-allowed"},
        {"OPERATION_NOT_ALLOWED", "operation-not-allowed"},
        {"API key not valid. Please pass a valid API key.", "internal-error"},
    };
    for (const auto& [message, code] : cases) {
        SCOPED_TRACE(message.toStdString());
        // Each call replaces the message of the row before. The service answers it without looking
        // at the credentials, so correct ones can be used throughout.
        service.failWith("signInWithPassword", message);
        EXPECT_EQ(signInFailure(service.kEmail, service.kPassword), code);
        EXPECT_FALSE(client->currentUser());
    }
}

TEST_F(RestIdentityTest, SignInPostsTheCredentialsInTheBodyAndLooksTheAccountUp) {
    signIn();
    // One sign-in and one lookup. The count also shows that starting with an empty store sent
    // nothing.
    ASSERT_EQ(service.server.requests().size(), 2);
    // From here on this name hides the fixture's signIn(), so the method cannot be called by its
    // plain name further down.
    const auto& signIn = service.server.requests()[0];
    EXPECT_EQ(signIn.method, "POST");
    EXPECT_EQ(signIn.path(), "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword");
    EXPECT_EQ(QUrlQuery(signIn.url()).queryItemValue("key"), "test-api-key");
    // The password belongs in the body only; the request target, with its query, must not carry
    // it.
    EXPECT_FALSE(signIn.target.contains("correct-horse"));
    const QJsonObject body = QJsonDocument::fromJson(signIn.body).object();
    EXPECT_EQ(body.value("email").toString(), service.kEmail);
    EXPECT_EQ(body.value("password").toString(), service.kPassword);
    EXPECT_TRUE(body.value("returnSecureToken").toBool());
    EXPECT_EQ(service.server.requests()[1].path(), "/identitytoolkit.googleapis.com/v1/accounts:lookup");

    const auth::User user = *client->currentUser();
    EXPECT_EQ(user.uid, service.kUid);
    EXPECT_EQ(user.email, service.kEmail);
    EXPECT_EQ(user.providerIds, QStringList{"password"});
    // The canned lookup gives 1768467600000, which is this moment in milliseconds since 1970.
    EXPECT_EQ(user.lastSignInTime, QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    // The refresh token lives in the credential store, nowhere else.
    EXPECT_EQ(runTask(store->read(kSessionKey)), std::optional<QString>("refresh-token-2"));
}

// The sign-in uses up id-token-1 and refresh-token-2, so the refresh brings id-token-3. The
// service returns the same refresh token, and the store must therefore still hold refresh-token-2
// at the end.
TEST_F(RestIdentityTest, ForcedRefreshSendsTheRefreshTokenAsAForm) {
    signIn();
    EXPECT_EQ(runTask(client->getIdToken()), "id-token-1");  // fresh: no request
    EXPECT_EQ(service.server.requests().size(), 2);
    EXPECT_EQ(runTask(client->getIdToken(true)), "id-token-3");
    EXPECT_EQ(runTask(client->getIdToken()), "id-token-3");
    // Requests 0 and 1 were the sign-in and its lookup. The unforced getIdToken() sent none, so
    // the refresh is at index 2.
    const auto& refresh = service.server.requests()[2];
    EXPECT_EQ(refresh.path(), "/securetoken.googleapis.com/v1/token");
    EXPECT_EQ(refresh.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(refresh.body, "grant_type=refresh_token&refresh_token=refresh-token-2");
    EXPECT_EQ(runTask(store->read(kSessionKey)), std::optional<QString>("refresh-token-2"));
}

TEST_F(RestIdentityTest, ARevokedStoredSessionIsForgottenAtStart) {
    for (const char* name : {"TOKEN_EXPIRED", "USER_NOT_FOUND", "INVALID_REFRESH_TOKEN", "USER_DISABLED"}) {
        SCOPED_TRACE(name);
        // The old session and the failure must both be in place before start(), because the new
        // client looks at the store when it starts.
        runTask(store->write(kSessionKey, "refresh-old"));
        service.failWith("token", name);
        client = start();
        waitUntilKnown(*client);
        EXPECT_FALSE(client->currentUser());
        // A session the service has rejected must leave the store too, or each later start would
        // try it again.
        EXPECT_FALSE(runTask(store->read(kSessionKey)));
    }
}

TEST_F(RestIdentityTest, ResetUnlinkAndDeleteSendTheReferencesRequests) {
    // Runs before any sign-in, so the reset is shown to need no current user.
    runTask(client->sendPasswordResetEmail(service.kEmail));
    const QJsonObject reset = QJsonDocument::fromJson(service.server.requests().last().body).object();
    EXPECT_EQ(reset.value("requestType").toString(), "PASSWORD_RESET");
    EXPECT_EQ(reset.value("email").toString(), service.kEmail);

    // Added before the sign-in, because the lookup that follows it reports this list to the
    // client.
    service.providers << "phone";
    signIn();
    runTask(client->unlink("phone"));
    const auto& requests = service.server.requests();
    // Searches for the update by its path, so the test does not depend on how many requests came
    // before it.
    const auto update = std::find_if(requests.begin(), requests.end(),
                                     [](const auto& r) { return r.path().endsWith("accounts:update"); });
    ASSERT_NE(update, requests.end());
    EXPECT_EQ(QJsonDocument::fromJson(update->body).object().value("deleteProvider").toArray(), QJsonArray{"phone"});
    EXPECT_EQ(client->currentUser()->providerIds, QStringList{"password"});
    // The phone has gone from the account by now, so asking again must fail with its own code.
    EXPECT_EQ(failureCode(client->unlink("phone")), "no-such-provider");

    runTask(client->deleteUser());
    EXPECT_TRUE(service.deleted);
    EXPECT_FALSE(client->currentUser());
    EXPECT_FALSE(runTask(store->read(kSessionKey)));
}

// The same refusal from both backends: the embedded one checks the sign-in's age itself, the
// cloud answers CREDENTIAL_TOO_OLD_LOGIN_AGAIN (the identity emulator never does, so this row
// runs against the canned service).
TEST(RecentLogin, DeletionOfAnOldSignInIsRefusedAndKeepsTheSession) {
    // Both rows use the same steps and expectations; only the source of the refusal differs.
    for (const bool rest : {false, true}) {
        SCOPED_TRACE(rest ? "rest" : "embedded");
        async::FakeClock clock(QDateTime::currentDateTimeUtc());
        // Stands before the client and the sign-in, so that the sign-in time and its later age are
        // both measured on the fake clock.
        async::ScopedClock scoped(clock);
        CannedIdentityService service;
        http::NetworkClient network;
        auto db = firestore::Firestore::inMemory();
        std::shared_ptr<auth::IdentityBackend> backend;
        if (rest) {
            // The canned service does not track the age of a sign-in, so its refusal is set in
            // advance. Moving the clock decides the outcome in the embedded row only.
            service.failWith("delete", "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
            backend = std::make_shared<auth::RestIdentityBackend>(
                auth::RestIdentityOptions{"k", QUrl(service.identityBase()), QUrl(service.secureTokenBase())}, network);
        } else {
            auto embedded = std::make_shared<auth::EmbeddedIdentityBackend>(*db);
            runTask(embedded->createAccount(service.kEmail, service.kPassword));
            backend = embedded;
        }
        auto store = std::make_shared<auth::MemoryCredentialStore>();
        auth::Auth client(backend, store, kSessionKey);
        runTask(client.signInWithEmailAndPassword(service.kEmail, service.kPassword));
        // Old enough for the embedded backend to refuse, yet well under the 3600 seconds that the
        // canned ID token lasts.
        clock.advance(std::chrono::minutes(10));
        EXPECT_EQ(failureCode(client.deleteUser()), "requires-recent-login");
        // A refusal must change nothing locally: the user stays signed in and the stored session
        // remains, unlike after a successful deletion.
        EXPECT_TRUE(client.currentUser());
        EXPECT_TRUE(runTask(store->read(kSessionKey)));
    }
}

TEST_F(RestIdentityTest, NoAnswerIsANetworkFailure) {
    // Refused: nothing listens on the port any more.
    {
        CannedIdentityService gone;
        auth::RestIdentityOptions options{"k", QUrl(gone.identityBase()), QUrl(gone.secureTokenBase())};
        // The addresses were read while the server was still listening. Closing it afterwards
        // leaves valid URLs with nobody behind them.
        gone.server.close();
        auth::RestIdentityBackend backend(options, network);
        EXPECT_EQ(failureCode([](auth::RestIdentityBackend& b) -> QCoro::Task<> {
                      co_await b.signInWithPassword("a@b.ma", "x");
                  }(backend)),
                  "network-request-failed");
    }
    // Held: the time-out of the application's clock runs out.
    async::FakeClock clock;
    // Installed before the attempt begins, so that the time-out of the request runs on this clock
    // and the test need not wait for it.
    async::ScopedClock scoped(clock);
    service.hold("signInWithPassword");
    auto attempt = client->signInWithEmailAndPassword(service.kEmail, service.kPassword);
    QString code;
    bool done = false;
    // Waits for the attempt in a coroutine of its own, because runTask would not return while the
    // answer is held and the clock could then not be moved. The code and the flag are locals of
    // the test, passed by reference.
    [](QCoro::Task<auth::User> t, QString& code, bool& done) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const async::CloudError& e) {
            code = e.code();
        }
        done = true;
    }(std::move(attempt), code, done);
    // The clock may move only once the request has reached the server; moved earlier, it could
    // pass before the time-out had begun to run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.server.requests().isEmpty(); }, 5000));
    // The test needs the request's time-out to be no longer than these 31 seconds.
    clock.advance(std::chrono::seconds(31));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(code, "network-request-failed");
}

TEST_F(RestIdentityTest, NoTokenOrPasswordReachesTheLog) {
    // A Qt message handler is a plain function pointer, so the lambda cannot capture and needs a
    // static list. The list outlives the test, hence the clear() before use.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& msg) { lines << msg; });
    // The steps below cover success and failure alike: sign-in, refresh, a refused deletion and a
    // wrong password, as errors are where request details could slip into a message.
    service.failWith("delete", "CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
    signIn();
    runTask(client->getIdToken(true));
    failureCode(client->deleteUser());
    signInFailure(service.kEmail, "wrong");
    // The earlier handler is put back before the checks, so that their own output is not
    // collected.
    qInstallMessageHandler(old);
    // Each canned token contains "-token-", as in id-token-1, so one search covers both kinds.
    for (const QString& line : lines)
        for (const char* secret : {"-token-", "correct-horse"}) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
}

TEST(RestIdentityOptions, PlainHttpOnlyToThisMachine) {
    http::NetworkClient network;
    // The constructor is what refuses an address. Running it inside a coroutine stores the
    // exception in the task, where failureCode can read it; co_return is what makes the lambda a
    // coroutine. The second address is a valid HTTPS one, so only the first decides the result.
    const auto make = [&](const char* identity) {
        return failureCode([](auth::RestIdentityOptions o, http::Client& c) -> QCoro::Task<> {
            auth::RestIdentityBackend b(o, c);
            co_return;
        }({"k", QUrl(identity), QUrl("https://securetoken.googleapis.com")}, network));
    };
    EXPECT_EQ(make("https://identitytoolkit.googleapis.com"), "(none)");
    EXPECT_EQ(make("http://127.0.0.1:9099/identitytoolkit.googleapis.com"), "(none)");
    EXPECT_EQ(make("http://identitytoolkit.googleapis.com"), "invalid-argument");
    EXPECT_EQ(make("ftp://identitytoolkit.googleapis.com"), "invalid-argument");
}

TEST(RestIdentityOptions, TheEmulatorSettingReplacesBothHostsAndMustBeLocal) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QSettings settings(file.fileName(), QSettings::IniFormat);
    // The settings file is empty, so these are the default options, with no emulator set.
    cloudapp::CloudOptions options = cloudapp::CloudOptions::fromSettings(settings, "/tmp/x");
    auth::RestIdentityOptions cloud = auth::restIdentityOptions(options);
    EXPECT_EQ(cloud.identityBase, QUrl("https://identitytoolkit.googleapis.com"));
    EXPECT_EQ(cloud.secureTokenBase, QUrl("https://securetoken.googleapis.com"));

    // With the setting, the scheme becomes plain HTTP and each cloud host name moves into the
    // path, the same layout as the canned service uses.
    options.authEmulatorHost = "127.0.0.1:9099";
    auth::RestIdentityOptions local = auth::restIdentityOptions(options);
    EXPECT_EQ(local.identityBase, QUrl("http://127.0.0.1:9099/identitytoolkit.googleapis.com"));
    EXPECT_EQ(local.secureTokenBase, QUrl("http://127.0.0.1:9099/securetoken.googleapis.com"));

    options.authEmulatorHost = "10.0.0.5:9099";
    // An address in a private network is still another machine, so it is refused when the options
    // are made, before a backend exists.
    EXPECT_THROW(auth::restIdentityOptions(options), async::CloudError);
}

}  // namespace
