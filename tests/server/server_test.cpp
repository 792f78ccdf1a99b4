/*
 * Calls the registered server handlers through the functions client and checks what a caller gets
 * back: answer maps, error codes, French messages and the texts handed to delivery. GoogleTest
 * builds a new fixture for each test, so stored codes, request counts and the outbox start empty.
 * Tests steer the handlers between calls by changing caller, deliveryFails and the clock, which
 * are read as the calls run. A code has to be requested before it can be tried, and is read from
 * the outbox, where delivery puts it.
 */
#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/firestore/firestore.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "server/handlers.h"
#include "server/whatsapp_otp.h"
#include "support/run_task.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using firestore::Map;
using functions::CallContext;
using testing_support::runTask;

namespace {

struct Failure {
    QString code, message;
};

struct Sent {
    QString to, kind, text;
};

// The embedded server side behind a functions client, over an in-memory store holding two
// salons of two owners, with the clock and the outbox in the test's hands.
class ServerTest : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the clock exists before its guard,
    // and the backend before the client that is given it.
    async::FakeClock clock;
    async::ScopedClock scopedClock{clock};
    std::unique_ptr<firestore::Firestore> db = firestore::Firestore::inMemory();
    functions::EmbeddedBackend backend;
    functions::Functions client{backend};
    std::vector<Sent> outbox;
    bool deliveryFails = false;
    std::optional<QString> caller = QStringLiteral("owner-1");

    const Map stripe{{"accountId", "acct_1"}, {"chargesEnabled", true}, {"payoutsEnabled", false},
                     {"requirementsCurrentlyDue", firestore::Array{"external_account"}}};

    void SetUp() override {
        runTask(db->doc("salons/s1").set({{"ownerId", "owner-1"}, {"name", "Salon Un"}, {"stripeConnect", stripe}}));
        runTask(db->doc("salons/s2").set({{"ownerId", "owner-2"}, {"name", "Salon Deux"}}));
        // The co_return makes this lambda a coroutine, so the throw comes out where the task is
        // awaited, not where it is made. A failed delivery leaves nothing in the outbox.
        server::registerHandlers(backend, *db, [this](QString to, QString kind, QString text) -> QCoro::Task<> {
            if (deliveryFails) throw async::CloudError("unavailable", "store closed");
            outbox.push_back({to, kind, text});
            co_return;
        });
        backend.setCaller([this] { return CallContext{caller}; });
    }

    Map call(const QString& name, Map data = {}) { return runTask(client.call(name, std::move(data))); }
    // Success gives the marker "(none)", so that tests compare one string either way. Exceptions
    // of other types are not caught and fail the test.
    Failure failureOf(const QString& name, Map data = {}) {
        try {
            call(name, std::move(data));
        } catch (const async::CloudError& e) {
            return {e.code(), e.message()};
        }
        return {"(none)", {}};
    }

    // Requests a code for the number and returns it, as read from the delivered message.
    QString requestCode(const QString& number = "+212600000001") {
        EXPECT_EQ(call("requestWhatsappOtp", {{"whatsapp", number}, {"salonId", "s1"}}), (Map{{"sent", true}}));
        // The word boundaries demand exactly six digits standing alone: a twelve-digit phone
        // number in the text would not match.
        const auto m = QRegularExpression("\\b(\\d{6})\\b").match(outbox.back().text);
        EXPECT_TRUE(m.hasMatch()) << outbox.back().text.toStdString();
        return m.captured(1);
    }
    Failure verify(const QString& code, const QString& number = "+212600000001") {
        return failureOf("verifyWhatsappOtp", {{"whatsapp", number}, {"code", code}});
    }
    // Well formed and never equal to the code: 000000 gives 111111, everything else gives 000000.
    static QString wrongCode(const QString& code) { return code == "000000" ? "111111" : "000000"; }
};

TEST_F(ServerTest, CodeIsDeliveredToTheNumberAndProvesItOnce) {
    const QString code = requestCode();
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0].to, "+212600000001");
    EXPECT_EQ(outbox[0].kind, "whatsapp-otp");

    EXPECT_EQ(call("verifyWhatsappOtp", {{"whatsapp", "+212600000001"}, {"code", code}}), (Map{{"ok", true}}));
    EXPECT_EQ(verify(code).code, "not-found");  // used up
}

TEST_F(ServerTest, RequestRefusals) {
    // Each row spoils one part of a request that would be accepted. A salon that does not exist is
    // refused with the same code as somebody else's, so the answer does not tell which ids exist.
    struct Case {
        const char* what;
        std::optional<QString> uid;
        Map data;
        const char* code;
    } cases[] = {
        {"signed out", std::nullopt, {{"whatsapp", "+212600000001"}, {"salonId", "s1"}}, "unauthenticated"},
        {"no number", "owner-1", {{"salonId", "s1"}}, "invalid-argument"},
        {"number as a number", "owner-1", {{"whatsapp", 212600000001LL}, {"salonId", "s1"}}, "invalid-argument"},
        {"national form", "owner-1", {{"whatsapp", "0600000001"}, {"salonId", "s1"}}, "invalid-argument"},
        {"spaces", "owner-1", {{"whatsapp", "+212 600000001"}, {"salonId", "s1"}}, "invalid-argument"},
        {"too long", "owner-1", {{"whatsapp", "+2126000000012345"}, {"salonId", "s1"}}, "invalid-argument"},
        {"no salon id", "owner-1", {{"whatsapp", "+212600000001"}}, "invalid-argument"},
        {"path as salon id", "owner-1", {{"whatsapp", "+212600000001"}, {"salonId", "s2/x/s1"}}, "invalid-argument"},
        {"another owner's salon", "owner-1", {{"whatsapp", "+212600000001"}, {"salonId", "s2"}}, "permission-denied"},
        {"missing salon", "owner-1", {{"whatsapp", "+212600000001"}, {"salonId", "nope"}}, "permission-denied"},
    };
    for (const Case& c : cases) {
        caller = c.uid;
        EXPECT_EQ(failureOf("requestWhatsappOtp", c.data).code, c.code) << c.what;
    }
    EXPECT_TRUE(outbox.empty());
}

TEST_F(ServerTest, CodeExpiresAfterTenMinutes) {
    QString code = requestCode();
    // One second short of the limit, the code still works; the next part shows that at exactly 600
    // seconds it does not.
    clock.advance(std::chrono::seconds(599));
    EXPECT_EQ(verify(code).code, "(none)");

    code = requestCode();
    clock.advance(std::chrono::minutes(10));
    const Failure expired = verify(code);
    EXPECT_EQ(expired.code, "deadline-exceeded");
    EXPECT_EQ(expired.message, "Code expiré. Demandez un nouveau code.");
    EXPECT_EQ(verify(code).code, "not-found");
}

TEST_F(ServerTest, FourWrongTriesStillLeaveTheCodeValid) {
    const QString code = requestCode();
    for (int i = 0; i < 4; ++i) {
        const Failure f = verify(wrongCode(code));
        EXPECT_EQ(f.code, "invalid-argument");
        EXPECT_EQ(f.message, "Code incorrect.");
    }
    EXPECT_EQ(verify(code).code, "(none)");
}

TEST_F(ServerTest, FifthWrongTryVoidsTheCode) {
    const QString code = requestCode();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(verify(wrongCode(code)).code, "invalid-argument");
    // Five digits instead of six, after four wrong codes: this fifth failure changes the answer
    // from invalid-argument to resource-exhausted.
    EXPECT_EQ(verify("12345").code, "resource-exhausted");  // malformed codes count as tries too
    EXPECT_EQ(verify(code).code, "not-found");
}

TEST_F(ServerTest, NewRequestReplacesTheCodeAndItsTries) {
    const QString first = requestCode();
    // A chance repeat would be accepted below as the current code, so the loop asks again until
    // the two differ.
    QString second = requestCode();
    while (second == first) second = requestCode();  // one chance in a million
    EXPECT_EQ(verify(first).code, "invalid-argument");  // the old code is no longer accepted
    // The old code tried above was the first wrong try, so these make four, one short of voiding
    // the code.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(verify(wrongCode(second)).code, "invalid-argument");

    // Four wrong tries on the replaced code do not count against the new one.
    const QString third = requestCode();
    // Had the earlier four been carried over, the first of these would be the fifth and get
    // resource-exhausted.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(verify(wrongCode(third)).code, "invalid-argument");
    EXPECT_EQ(verify(third).code, "(none)");
}

TEST_F(ServerTest, CodeBelongsToTheOwnerAndNumberItWasSentFor) {
    const QString code = requestCode("+212600000001");
    // A code is found by owner and number together: changing either one gives not-found, and the
    // real pair still works afterwards.
    EXPECT_EQ(verify(code, "+212600000002").code, "not-found");
    caller = "owner-2";
    EXPECT_EQ(verify(code).code, "not-found");
    caller = "owner-1";
    EXPECT_EQ(verify(code).code, "(none)");
}

TEST_F(ServerTest, UndeliveredCodeIsNotValid) {
    const QString earlier = requestCode();
    deliveryFails = true;
    EXPECT_EQ(failureOf("requestWhatsappOtp", {{"whatsapp", "+212600000001"}, {"salonId", "s1"}}).code, "unavailable");
    deliveryFails = false;
    // Not-found instead of invalid-argument: the failed request leaves no code at all, neither the
    // new one nor the one it replaced.
    EXPECT_EQ(verify(earlier).code, "not-found");
}

// A code reaches someone's phone: one number gets a handful an hour, and one salon a bounded
// number, with the functions' "resource-exhausted" and a French message the dialog shows.
TEST_F(ServerTest, CodeRequestsAreLimitedPerNumberInAnHour) {
    using server::WhatsappOtp;
    QString last;
    // Requests fall at minutes 0, 1, 2 and so on, so after the loop the clock stands at the minute
    // equal to the limit.
    for (int i = 0; i < WhatsappOtp::maxRequestsPerNumber; ++i) {
        last = requestCode();
        clock.advance(std::chrono::minutes(1));
    }
    const Failure refused = failureOf("requestWhatsappOtp", {{"whatsapp", "+212600000001"}, {"salonId", "s1"}});
    EXPECT_EQ(refused.code, "resource-exhausted");
    // The wait runs until the oldest request is an hour old. With a limit of 5, say, the clock
    // stands at minute 5 and 55 minutes remain.
    EXPECT_EQ(refused.message, QStringLiteral("Trop de codes demandés pour ce numéro. Réessayez dans %1 minutes.")
                                   .arg(60 - WhatsappOtp::maxRequestsPerNumber));
    EXPECT_EQ(outbox.size(), size_t(WhatsappOtp::maxRequestsPerNumber));
    EXPECT_EQ(verify(last).code, "(none)");  // the code sent last stays valid
    requestCode("+212600000002");             // another number is not held back

    // At minute 60 the first request stops counting and one place opens, which the next request
    // takes. It would be refused if the refusal above had been counted too.
    clock.advance(std::chrono::minutes(60 - WhatsappOtp::maxRequestsPerNumber));  // the first left the hour
    requestCode();
    EXPECT_EQ(failureOf("requestWhatsappOtp", {{"whatsapp", "+212600000001"}, {"salonId", "s1"}}).code,
              "resource-exhausted");
}

TEST_F(ServerTest, CodeRequestsAreLimitedPerSalonInAnHour) {
    using server::WhatsappOtp;
    // Gives distinct numbers of equal length, from +212610000000 up, so the limit per number stays
    // out of play.
    auto number = [](int i) { return QStringLiteral("+2126%1").arg(10000000 + i); };
    for (int i = 0; i < WhatsappOtp::maxRequestsPerSalon; ++i) requestCode(number(i));
    // The clock has not moved since the first request, so the message names the full 60 minutes.
    const Failure refused =
        failureOf("requestWhatsappOtp", {{"whatsapp", number(WhatsappOtp::maxRequestsPerSalon)}, {"salonId", "s1"}});
    EXPECT_EQ(refused.code, "resource-exhausted");
    EXPECT_EQ(refused.message, "Trop de codes demandés pour ce salon. Réessayez dans 60 minutes.");
    EXPECT_EQ(outbox.size(), size_t(WhatsappOtp::maxRequestsPerSalon));

    caller = "owner-2";  // another salon is not held back
    EXPECT_EQ(call("requestWhatsappOtp", {{"whatsapp", number(0)}, {"salonId", "s2"}}), (Map{{"sent", true}}));
}

TEST_F(ServerTest, CodeNeverReachesTheLog) {
    // Static because the message handler is a plain function pointer and its lambda can capture
    // nothing; cleared because it outlives the test when tests are repeated.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    const QString code = requestCode();
    verify(wrongCode(code));
    verify(code);

    const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout() +
                                                   testing::internal::GetCapturedStderr());
    qInstallMessageHandler(previous);
    EXPECT_FALSE(printed.contains(code));
    EXPECT_FALSE(logged.join('\n').contains(code));
}

TEST_F(ServerTest, AccountStatusAnswersTheStoredMapAndChangesNothing) {
    const Map answer = call("getConnectAccountStatus");
    EXPECT_EQ(answer.at("stripeConnect"), firestore::Value(stripe));
    EXPECT_TRUE(answer.at("message").toString().contains("mode embarqué"));
    EXPECT_EQ(runTask(db->doc("salons/s1").get()).get("stripeConnect"), firestore::Value(stripe));

    caller = "owner-2";  // a salon without an account state
    EXPECT_EQ(call("getConnectAccountStatus").at("stripeConnect"), firestore::Value(Map{}));
}

TEST_F(ServerTest, OnboardingLinkSaysPaymentsAreUnavailable) {
    const Failure f = failureOf("createConnectOnboardingLink");
    EXPECT_EQ(f.code, "failed-precondition");
    EXPECT_EQ(f.message, "Les paiements en ligne ne sont pas disponibles en mode embarqué.");
}

TEST_F(ServerTest, SyncAiPromosChangesNothing) {
    const Map answer = call("syncAiPromosNow");
    EXPECT_EQ(answer.at("synced"), firestore::Value(false));
    EXPECT_EQ(runTask(db->collection("promotions").get()).size(), 0u);
}

TEST_F(ServerTest, SalonFunctionsNeedASignedInOwnerWithASalon) {
    for (const char* name : {"getConnectAccountStatus", "createConnectOnboardingLink", "syncAiPromosNow"}) {
        // Sign-in is checked before the salon, and the salon before the function's own answer:
        // without a salon the onboarding link gives not-found, not its usual failed-precondition.
        caller = std::nullopt;
        EXPECT_EQ(failureOf(name).code, "unauthenticated") << name;
        caller = "owner-without-salon";
        EXPECT_EQ(failureOf(name).code, "not-found") << name;
    }
}

}  // namespace
