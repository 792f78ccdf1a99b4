// The callable-functions client over HTTPS against a loopback server: the request as the
// callable protocol has it, results, every way an answer reports a failure, and time-outs.

#include "platform/async/fake_clock.h"
#include "platform/functions/functions.h"
#include "platform/functions/https_backend.h"
#include "platform/functions/https_codec.h"
#include "platform/http/client.h"
#include "support/loopback_server.h"
#include "support/run_task.h"

#include <QTest>
#include <gtest/gtest.h>

using firestore::Map;
using firestore::Value;
using testing_support::HttpReply;
using testing_support::HttpRequest;
using testing_support::runTask;

namespace {

struct Failure {
    QString code, message;
    // Lets a test compare code and message in one EXPECT_EQ.
    bool operator==(const Failure&) const = default;
};
// GoogleTest finds this by its name and prints "code / message" on a mismatch instead of raw
// bytes.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.code.toStdString() << " / " << f.message.toStdString(); }

class HttpsBackendTest : public testing::Test {
protected:
    // The order of the members matters: the backend's initialiser asks the server for its address
    // and takes the network and the token source, so those are built first and destroyed last.
    testing_support::LoopbackServer server;
    http::NetworkClient network;
    // Read again at each call through the lambda below, so resetting it signs the next call out.
    std::optional<QString> token = QStringLiteral("id-token-1");
    functions::HttpsBackend backend{{"demo-corvane", "cloudfunctions.net", server.hostAndPort()}, network,
                                    // A copy: QCoro moves from a returned lvalue.
                                    [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional(token); }};
    functions::Functions client{backend};

    void answer(int status, const QByteArray& body) {
        // Captures by copy, because the handler is called long after this function's arguments are
        // gone. It stays in force until the next answer().
        server.setHandler([=](const HttpRequest&) { return HttpReply::json(status, body); });
    }
    // As "(none)" is no code the service uses here, a call that wrongly succeeds cannot match an
    // expected failure.
    Failure failureOf(const QString& name, Map data = {}) {
        try {
            runTask(client.call(name, std::move(data)));
        } catch (const async::CloudError& e) {
            return {e.code(), e.message()};
        }
        return {"(none)", {}};
    }
};

TEST_F(HttpsBackendTest, PostsTheDataWithTheBearerToTheFunctionsAddress) {
    answer(200, R"({"result": {"sent": true}})");
    EXPECT_EQ(runTask(client.call("requestWhatsappOtp", {{"whatsapp", "+212600000000"}, {"salonId", "s1"}})),
              (Map{{"sent", true}}));
    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest& r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/demo-corvane/us-central1/requestWhatsappOtp");
    EXPECT_EQ(r.header("Authorization"), "Bearer id-token-1");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // Compared as parsed JSON, since the order of the keys carries no meaning.
    EXPECT_EQ(nlohmann::json::parse(r.body.toStdString()),
              nlohmann::json::parse(R"({"data": {"whatsapp": "+212600000000", "salonId": "s1"}})"));

    token.reset();  // signed out: the call goes without a bearer
    runTask(client.call("getConnectAccountStatus"));
    EXPECT_TRUE(server.requests()[1].header("Authorization").isEmpty());
    // A call without arguments still sends the data key, with an empty object.
    EXPECT_EQ(server.requests()[1].body, R"({"data":{}})");
}

TEST_F(HttpsBackendTest, ResultsThatAreNotMapsReadAsEmptyMaps) {
    // Null, a string and a list are successes all the same: the call does not fail, it only has
    // nothing to hand over as a map.
    for (const char* body : {R"({"result": null})", R"({"result": "ok"})", R"({"result": [1, 2]})"}) {
        SCOPED_TRACE(body);
        answer(200, body);
        EXPECT_EQ(runTask(client.call("syncAiPromosNow")), Map{});
    }
    answer(200, R"({"data": {"url": "https://x.invalid/a"}})");  // the protocol's older key
    EXPECT_EQ(runTask(client.call("createConnectOnboardingLink")), (Map{{"url", "https://x.invalid/a"}}));
}

TEST_F(HttpsBackendTest, FailuresBecomeLowerCaseCodesWithTheServersMessage) {
    struct Case {
        int status;
        QByteArray body;
        Failure expected;
    };
    // The body's error status wins over the HTTP status, so an error inside a 200 is still a
    // failure. Without a readable error the HTTP status decides: 404 gives not-found, 503
    // unavailable, 418 unknown. A missing message is replaced by the status name. An unrecognised
    // status becomes internal and its message is dropped, and a 200 with neither error nor result
    // is internal too.
    const Case cases[] = {
        {400, R"({"error": {"status": "INVALID_ARGUMENT", "message": "Code incorrect."}})",
         {"invalid-argument", "Code incorrect."}},
        {401, R"({"error": {"status": "UNAUTHENTICATED", "message": "Connexion requise."}})",
         {"unauthenticated", "Connexion requise."}},
        {403, R"({"error": {"status": "PERMISSION_DENIED"}})", {"permission-denied", "PERMISSION_DENIED"}},
        {412, R"({"error": {"status": "FAILED_PRECONDITION", "message": "m"}})", {"failed-precondition", "m"}},
        {404, "Not Found", {"not-found", "NOT_FOUND"}},
        {500, R"({"error": {"status": "SOMETHING_ELSE", "message": "secret detail"}})", {"internal", "INTERNAL"}},
        {503, "<html>busy</html>", {"unavailable", "UNAVAILABLE"}},
        {418, "", {"unknown", "UNKNOWN"}},
        {200, R"({"error": {"status": "RESOURCE_EXHAUSTED", "message": "quota"}})", {"resource-exhausted", "quota"}},
        {200, R"({"other": 1})", {"internal", "Response is missing data field."}},
        {200, "not json", {"internal", "Response is missing data field."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        answer(c.status, c.body);
        EXPECT_EQ(failureOf("verifyWhatsappOtp"), c.expected);
    }
}

TEST_F(HttpsBackendTest, NoAnswerWithinSixtySecondsIsDeadlineExceeded) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);
    // No reply is sent, so the request stays open and only the deadline can end the call.
    server.setHandler([](const HttpRequest&) { return std::nullopt; });
    std::optional<Failure> failure;
    // The coroutine runs on after this statement, when the lambda object is gone, so it gets its
    // references as parameters, which live in the coroutine's frame, and not as captures.
    [](functions::Functions& c, std::optional<Failure>& out) -> QCoro::Task<> {
        try {
            co_await c.call("syncAiPromosNow");
            out = Failure{"(none)", {}};
        } catch (const async::CloudError& e) {
            out = Failure{e.code(), e.message()};
        }
    }(client, failure);
    // The network runs in real time and the deadline on the fake clock. Waiting for the request
    // makes sure that the call is under way before the clock moves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
    clock.advance(std::chrono::seconds(59));
    // Lets the event loop run, so a time-out fired too early, at 59 s, would have reached failure
    // by now.
    QTest::qWait(20);
    EXPECT_FALSE(failure);
    // 59 + 1 makes the full 60 seconds. The failure arrives through the event loop, hence the wait
    // below.
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure.has_value(); }, 5000));
    EXPECT_EQ(failure->code, "deadline-exceeded");
}

TEST_F(HttpsBackendTest, RefusedConnectionIsUnavailable) {
    // The backend keeps the address it was built with, where nothing listens any more.
    server.close();
    EXPECT_EQ(failureOf("syncAiPromosNow").code, "unavailable");
}

TEST_F(HttpsBackendTest, ValuesJsonCannotHoldAreRefusedBeforeAnyRequest) {
    // A request that did go out would succeed and yield "(none)", so the refusal has to come from
    // the client.
    answer(200, R"({"result": {}})");
    // A geo point, bytes, a document reference and NaN: none has a form in the callable encoding.
    for (const Value& v : {Value(firestore::GeoPoint{1, 2}), Value(QByteArray("b")), Value(firestore::Reference{"a/b"}),
                           Value(std::nan(""))}) {
        EXPECT_EQ(failureOf("syncAiPromosNow", {{"v", v}}).code, "invalid-argument");
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(CallableCodec, IntegersTimestampsAndNestingSurviveTheRoundTrip) {
    // 2^60 + 7 is 1152921504606846983, beyond the 2^53 up to which a double holds every integer,
    // so a codec that passed through a double would lose the 7.
    const int64_t big = (int64_t(1) << 60) + 7;
    const Map data{{"small", 42},       {"big", big}, {"negative", -big}, {"ratio", 0.25}, {"flag", false},
                   {"none", nullptr},   {"list", firestore::Array{1, "a", Map{{"k", true}}}}};
    const nlohmann::json json = functions::encodeCallable(data);
    EXPECT_EQ(json["small"], 42);
    // Large integers travel as a typed object with the digits in a string, while 42 stays a plain
    // number. Decoding must turn both back into integers for the round trip to hold.
    EXPECT_EQ(json["big"], (nlohmann::json{{"@type", "type.googleapis.com/google.protobuf.Int64Value"},
                                           {"value", std::to_string(big)}}));
    EXPECT_EQ(functions::decodeCallable(json), Value(data));

    // The milliseconds survive as the fraction: ...600123 ends in .123Z.
    const firestore::Timestamp at = firestore::Timestamp::fromMillis(1768467600123);
    EXPECT_EQ(functions::encodeCallable(at), "2026-01-15T09:00:00.123Z");
    // The unsigned type is read too, although the encoder wrote the signed one above.
    EXPECT_EQ(functions::decodeCallable(nlohmann::json::parse(
                  R"({"@type": "type.googleapis.com/google.protobuf.UInt64Value", "value": "7"})")),
              Value(7));
}

TEST(HttpsFunctionsAddress, CloudOrEmulatorOnThisMachineOnly) {
    http::NetworkClient network;
    // No token is needed: the test builds addresses and sends nothing.
    const auth::IdTokenSource none = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    functions::HttpsBackend cloud({"corvane", "cloudfunctions.net", ""}, network, none);
    // In the cloud, region and project form the host name and the function is the whole path; on
    // the emulator all three are path segments, over plain HTTP.
    EXPECT_EQ(cloud.urlOf("us-central1", "syncAiPromosNow"),
              QUrl("https://us-central1-corvane.cloudfunctions.net/syncAiPromosNow"));
    functions::HttpsBackend local({"corvane", "cloudfunctions.net", "127.0.0.1:5001"}, network, none);
    EXPECT_EQ(local.urlOf("us-central1", "syncAiPromosNow"),
              QUrl("http://127.0.0.1:5001/corvane/us-central1/syncAiPromosNow"));
    // An emulator host that is not this machine is refused by the constructor, before a token
    // could be sent to it in plain text.
    EXPECT_THROW(functions::HttpsBackend({"corvane", "cloudfunctions.net", "192.0.2.1:5001"}, network, none),
                 async::CloudError);
}

}  // namespace
