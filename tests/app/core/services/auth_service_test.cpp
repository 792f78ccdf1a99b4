/*
 * Runs the authentication service against embedded backends and a REST server on the loopback
 * address. A user record is read through the client first; if that read fails or finds nothing,
 * the service asks the REST server with the signed-in account's ID token and converts the typed
 * JSON. The cases steer this path through the stored document and the prepared answer, both set
 * before the load, then judge it by the result, the requests received and the console log.
 * Sign-in, sign-out and the cache they share with the database service come last.
 */
#include "app/core/services/auth_service.h"

#include "app/core/services/database_service.h"
#include "auth_test_world.h"

#include <QElapsedTimer>
#include <nlohmann/json.hpp>

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;
using json = nlohmann::json;
using namespace testing_support;
using namespace std::chrono_literals;

// Passes a JSON value straight to the service's converter, so the table below needs neither a
// server nor a signed-in user.
struct AuthServiceTestAccess {
    static Value parse(const json& v) { return AuthService::parseFirestoreValue(v); }
};

namespace {

// The document name ends in "x", not in the owner's uid, so a correct id in the result must come
// from the requested uid. There is no creation date, and the favorites array has no "values"
// member, which stands for an empty list.
const QByteArray kOwnerFields = R"({"name":"projects/corvane-test/databases/(default)/documents/users/x",
  "fields":{"userType":{"stringValue":"owner"},"email":{"stringValue":"owner@salon.ma"},
            "fullName":{"stringValue":"Nadia"},"favorites":{"arrayValue":{}},
            "notificationsEnabled":{"booleanValue":true},"profileImageUrl":{"nullValue":null}}})";

class AuthServiceTest : public ::testing::Test, public AuthServiceWorld {
protected:
    // Asks for the owner's uid whether or not anyone is signed in, which lets a case test the
    // signed-out path too.
    std::optional<UserModel> load() { return runTask(AuthService().getUserModel(owner.uid)); }
    // No console line may carry the account's ID token.
    void expectNoTokenPrinted() {
        const QString token = runTask(client->getIdToken());
        EXPECT_FALSE(log.mentions(token));
        EXPECT_FALSE(log.mentions(QStringLiteral("Bearer")));
    }
};

// Integers travel as text: -9007199254740993 is one past 2^53 in size and would lose its last
// digit as a double. The whole text must be an integer, so "4.5", "12abc" and a bare JSON number
// become null. Fractions of a second are cut to milliseconds, .123456 to .123. Kinds without a
// plain counterpart, such as references and points, become null as well.
TEST(ParseFirestoreValueTest, TypedValuesBecomePlainValues) {
    const struct {
        const char* json;
        Value plain;
    } cases[] = {
        {R"({"stringValue":"Casablanca"})", "Casablanca"},
        {R"({"booleanValue":false})", false},
        {R"({"integerValue":"42"})", int64_t(42)},
        {R"({"integerValue":"-9007199254740993"})", int64_t(-9007199254740993LL)},
        {R"({"integerValue":"4.5"})", Value()},
        {R"({"integerValue":"12abc"})", Value()},
        {R"({"integerValue":7})", Value()},
        {R"({"doubleValue":2.5})", 2.5},
        {R"({"nullValue":null})", Value()},
        {R"({"timestampValue":"2025-03-07T14:30:00Z"})",
         Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 30), Qt::UTC))},
        {R"({"timestampValue":"2025-03-07T14:30:00.123456Z"})",
         Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 30, 0, 123), Qt::UTC))},
        {R"({"timestampValue":"yesterday"})", Value()},
        {R"({"arrayValue":{}})", Array{}},
        {R"({"arrayValue":{"values":null}})", Array{}},
        {R"({"arrayValue":{"values":[{"stringValue":"a"},{"integerValue":"1"}]}})",
         Array{Value("a"), Value(int64_t(1))}},
        {R"({"mapValue":{}})", Map{}},
        {R"({"mapValue":{"fields":{"n":{"mapValue":{"fields":{"b":{"booleanValue":true}}}}}}})",
         Map{{"n", Map{{"b", true}}}}},
        {R"({"referenceValue":"projects/p/databases/(default)/documents/salons/s1"})", Value()},
        {R"({"geoPointValue":{"latitude":33.5,"longitude":-7.6}})", Value()},
        {R"({"bytesValue":"AAE="})", Value()},
        // The first member in the interface's order decides.
        {R"({"nullValue":null,"stringValue":"first"})", "first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AuthServiceTestAccess::parse(json::parse(c.json)), c.plain) << c.json;
    // A UTC text stays the same instant.
    const Value t = AuthServiceTestAccess::parse(json::parse(R"({"timestampValue":"2025-12-31T23:59:59Z"})"));
    EXPECT_EQ(t.toTimestamp().toDateTime(), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), Qt::UTC));
}

TEST_F(AuthServiceTest, AValidDocumentIsReadThroughTheClientOnly) {
    signIn();
    // The creation date is what lets the client's read succeed; the next case leaves it out to
    // force the REST read.
    putUser({{"userType", "owner"}, {"email", "owner@salon.ma"}, {"createdAt", Timestamp{1'700'000'000, 0}}});
    const auto user = load();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userType(), UserType::owner);
    EXPECT_EQ(user->id(), owner.uid);
    // A record found by the client must end the lookup without any HTTP request.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(log.has("🔍 AuthService: Fetching user model (SDK) for " + owner.uid + "..."));
    EXPECT_TRUE(log.has("✅ AuthService: User model found (SDK) for " + owner.uid));
}

TEST_F(AuthServiceTest, WithoutCreatedAtTheRestReadGivesTheRecord) {
    signIn();
    putUser({{"userType", "owner"}, {"email", "owner@salon.ma"}});
    server.answer(RestTestServer::Answer{200, kOwnerFields});
    const auto user = load();
    ASSERT_TRUE(user);
    // The fields not named here keep the model's defaults, so the empty favorites, the enabled
    // notifications and the null image from the answer must equal those defaults.
    EXPECT_EQ(*user, UserModel({.id = owner.uid, .email = "owner@salon.ma", .fullName = "Nadia",
                                .userType = UserType::owner}));
    EXPECT_TRUE(log.has("⚠️ AuthService: SDK failed ("));
    EXPECT_TRUE(log.has("✅ AuthService: User model found (REST) for " + owner.uid));
    // This must be fatal, because the lines below index the first request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].requestLine, expectedRequestLine());
    EXPECT_EQ(server.requests()[0].authorization, "Bearer " + runTask(client->getIdToken()).toUtf8());
    expectNoTokenPrinted();
}

// Both sources hold the number 3 where a string is expected. The REST text "3" converts cleanly to
// an integer, so the failure comes later, when the model is built, and is logged as a fallback
// error and not as a bad status.
TEST_F(AuthServiceTest, WronglyTypedFavoritesFailBothReads) {
    signIn();
    putUser({{"userType", "owner"}, {"favorites", Array{Value(3)}}, {"createdAt", Timestamp{1'700'000'000, 0}}});
    server.answer(RestTestServer::Answer{
        200, R"({"fields":{"userType":{"stringValue":"owner"},
                "favorites":{"arrayValue":{"values":[{"integerValue":"3"}]}}}})"});
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_TRUE(log.has("⚠️ AuthService: SDK failed ("));
    EXPECT_TRUE(log.has("❌ AuthService: REST fallback error: "));
}

// A missing document leads to the REST read just as a failed one does, but without the warning
// about the client.
TEST_F(AuthServiceTest, AMissingDocumentPrintsTheRestStatusAndBody) {
    signIn();
    server.answer(RestTestServer::Answer{404, R"({"error":{"code":404,"message":"No document"}})"});
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_FALSE(log.has("⚠️ AuthService: SDK failed (")) << "a missing document is no failure";
    EXPECT_TRUE(log.has("🔍 AuthService: Fetching user model (REST) for " + owner.uid + "..."));
    EXPECT_TRUE(log.has("❌ AuthService: REST failed with status 404"));
    EXPECT_TRUE(log.has(R"(   Body: {"error":{"code":404,"message":"No document"}})"));
    expectNoTokenPrinted();
}

// The answers have status 200, so it is the body that must be rejected: broken JSON, a list at the
// top, absent or null fields, and a field without its type wrapper. None of them may throw out of
// the load.
TEST_F(AuthServiceTest, UnreadableRestAnswersGiveNone) {
    signIn();
    for (const QByteArray& body : {QByteArray("{not json"), QByteArray("[1,2]"),
                                   QByteArray(R"({"name":"x"})"), QByteArray(R"({"fields":null})"),
                                   QByteArray(R"({"fields":{"email":"plain"}})")}) {
        server.answer(RestTestServer::Answer{200, body});
        EXPECT_EQ(load(), std::nullopt) << body.toStdString();
    }
    EXPECT_TRUE(log.has("❌ AuthService: REST fallback error: "));
}

TEST_F(AuthServiceTest, ASilentServerTimesOutAfterTenSeconds) {
    signIn();
    server.answer(std::nullopt);
    // The outer optional tells whether the call has finished, the inner one what it returned. A
    // timeout must end as finished with no user.
    std::optional<std::optional<UserModel>> result;
    // The lambda captures nothing, because a coroutine's captures live in the lambda object and
    // not in its frame. The uid is copied into the frame; the result is a reference and must
    // outlive the call.
    auto run = [](std::optional<std::optional<UserModel>>& out, QString uid) -> QCoro::Task<> {
        out = co_await AuthService().getUserModel(uid);
    };
    // The task is started without being waited for, since the test itself has to move the clock
    // while the request is pending.
    run(result, owner.uid);
    QElapsedTimer waited;
    waited.start();
    while (server.requests().isEmpty() && waited.elapsed() < 2000) drainEvents(1);
    // The request must have reached the server before the fake clock moves, or the timeout would
    // not be measured from a pending request.
    ASSERT_EQ(server.requests().size(), 1);
    // The limit is tested from both sides: at 9,999 ms the call is still open, and one more
    // millisecond makes the ten seconds.
    clock.advance(9999ms);
    drainEvents();
    EXPECT_FALSE(result);
    clock.advance(1ms);
    // This measures real time, which only limits how long the test waits for the result; the
    // timeout itself follows the fake clock.
    waited.restart();
    while (!result && waited.elapsed() < 2000) drainEvents(1);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_TRUE(log.has("❌ AuthService: REST fallback error: deadline-exceeded"));
}

// Plain HTTP is accepted for the loopback alone, not for a private network address. Another scheme
// is refused even on the loopback, and so are HTTPS with a user name and password and a host
// without a scheme.
TEST_F(AuthServiceTest, TheTokenGoesOnlyToAnHttpsHostOrTheLoopback) {
    signIn();
    server.answer(RestTestServer::Answer{200, kOwnerFields});
    for (const char* host : {"http://example.com", "http://10.0.0.1", "ftp://127.0.0.1",
                             "https://user:pw@example.com", "127.0.0.1", ""}) {
        useRestHost(QString::fromUtf8(host));
        EXPECT_EQ(load(), std::nullopt) << host;
    }
    EXPECT_TRUE(server.requests().isEmpty());
    useRestHost(server.origin());
    // The same account and answer now give a record, which shows that the refusals above came from
    // the host.
    EXPECT_TRUE(load());
}

TEST_F(AuthServiceTest, ARedirectDoesNotCarryTheTokenElsewhere) {
    signIn();
    RestTestServer elsewhere;
    elsewhere.answer(RestTestServer::Answer{200, kOwnerFields});
    // The target is the second server's origin plus the original path, taken as the middle part of
    // the request line. Its different port makes it another origin.
    server.answer(RestTestServer::Answer{302, {}, "text/plain",
                                         elsewhere.origin().toUtf8() + expectedRequestLine().split(' ')[1]});
    load();
    // The redirect may be left alone or followed without the authorization header; both pass, so
    // the result of the load is not checked.
    for (const auto& r : elsewhere.requests()) EXPECT_TRUE(r.authorization.isEmpty()) << r.requestLine.toStdString();
}

// The server would answer with a good record, so the empty result comes from the missing account
// and its token.
TEST_F(AuthServiceTest, NobodySignedInMeansNoRestRead) {
    server.answer(RestTestServer::Answer{200, kOwnerFields});
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AuthServiceTest, SignOutEmptiesTheCachesOfOtherUsers) {
    runTask(db->collection("users").doc("client1").set({{"phone", "+212600"}}));
    signIn();
    DatabaseService database;
    EXPECT_EQ(runTask(database.getClientPhone("client1")), QString("+212600"));
    // Writing straight to the backend goes around the database service, so its cached number stays
    // and the next read still gives the old one.
    runTask(db->collection("users").doc("client1").set({{"phone", "+212699"}}));
    EXPECT_EQ(runTask(database.getClientPhone("client1")), QString("+212600")) << "cached";
    // The service is given no reference to the database object above, yet the sign-out empties its
    // cache, because that cache is shared by all instances.
    runTask(AuthService().signOut());
    EXPECT_EQ(client->currentUser(), std::nullopt);
    EXPECT_EQ(runTask(database.getClientPhone("client1")), QString("+212699"));
}

TEST_F(AuthServiceTest, SignInErrorsKeepTheirCodes) {
    try {
        runTask(AuthService().signInWithEmail(auth_testing::kEmail, "wrong-password!"));
        // Without this, a sign-in that wrongly succeeds would skip the handler and pass unnoticed.
        ADD_FAILURE() << "signed in";
    } catch (const async::CloudError& e) {
        EXPECT_FALSE(e.code().isEmpty());
    }
    // The failed attempt must not stop a correct one from signing in afterwards.
    const auth::User user = runTask(AuthService().signInWithEmail(auth_testing::kEmail, auth_testing::kPassword));
    EXPECT_EQ(user.uid, owner.uid);
    EXPECT_FALSE(log.mentions(auth_testing::kPassword));
}

}  // namespace
