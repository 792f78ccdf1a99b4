// One table of callable-function behaviour, run over the embedded backend (with handlers that
// answer as the test functions of tests/peers/firebase/functions do) and over HTTPS against the
// cloud CLI's functions emulator, signed in through its identity emulator: the same results and
// the same failure codes and messages reach the caller either way.

#include "platform/async/fake_clock.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "platform/functions/https_backend.h"
#include "platform/http/client.h"
#include "support/firebase_emulator.h"
#include "support/run_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

using firestore::Map;
using functions::CallContext;
using testing_support::runTask;

namespace {

const QString kTestCode = QStringLiteral("123456");
// Stands for a number that is already verified: requestWhatsappOtp succeeds for it but answers
// that nothing was sent.
const QString kVerifiedNumber = QStringLiteral("+212600000001");

async::CloudError invalid(const QString& message) { return async::CloudError("invalid-argument", message); }

// Serves both as a guard, with the result ignored, and as the way to get the uid. Handlers call it
// first, so an anonymous caller gets this failure whatever the data holds.
QString requireCaller(const CallContext& context) {
    if (!context.uid) throw async::CloudError("unauthenticated", "Connexion requise.");
    return *context.uid;
}

QString requireText(const Map& data, const QString& key) {
    // A missing key, a value that is not a string and a blank string all give the same message,
    // which names the key. Trimming is for the test only: the text is returned as it came.
    const auto it = data.find(key);
    if (it == data.end() || !it->second.isString() || it->second.toString().trimmed().isEmpty())
        throw invalid(QStringLiteral("\"%1\" manquant.").arg(key));
    return it->second.toString();
}

// The embedded twins of the test functions.
void registerTestFunctions(functions::EmbeddedBackend& backend) {
    backend.registerHandler("requestWhatsappOtp", [](const Map& data, const CallContext& c) -> QCoro::Task<Map> {
        requireCaller(c);
        // The order of the checks decides which failure is reported: both fields must be present
        // before the number's form is looked at. The case without a salonId thus gets the
        // "manquant" message.
        const QString whatsapp = requireText(data, "whatsapp");
        requireText(data, "salonId");
        // A plus, a first digit from 1 to 9, then 6 to 14 more digits: 7 to 15 in all. "0600" has
        // no plus and fails here.
        if (!QRegularExpression("^\\+[1-9][0-9]{6,14}$").match(whatsapp).hasMatch())
            throw invalid("Numéro WhatsApp invalide.");
        co_return Map{{"sent", whatsapp != kVerifiedNumber}};
    });
    backend.registerHandler("verifyWhatsappOtp", [](const Map& data, const CallContext& c) -> QCoro::Task<Map> {
        requireCaller(c);
        requireText(data, "whatsapp");
        // The number must be present but is not compared with anything; the code alone decides.
        if (requireText(data, "code") != kTestCode) throw invalid("Code incorrect.");
        co_return Map{{"ok", true}};
    });
    backend.registerHandler("getConnectAccountStatus", [](const Map&, const CallContext& c) -> QCoro::Task<Map> {
        requireCaller(c);
        co_return Map{{"chargesEnabled", false}, {"detailsSubmitted", false}};
    });
    backend.registerHandler("createConnectOnboardingLink", [](const Map&, const CallContext& c) -> QCoro::Task<Map> {
        // The uid ends the address, so the result also proves which caller reached the function:
        // "owner-1" gives ".../onboarding/owner-1".
        co_return Map{{"url", "https://connect.invalid/onboarding/" + requireCaller(c)}};
    });
    backend.registerHandler("syncAiPromosNow", [](const Map&, const CallContext& c) -> QCoro::Task<Map> {
        requireCaller(c);
        co_return Map{};
    });
}

enum class Kind { Embedded, Emulator };

// Each test runs once for each Kind. SetUp hides the difference behind client, uid and signedIn,
// so the test bodies need not know which backend answers.
class CallableSuite : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Embedded) {
            uid = "owner-1";
            registerTestFunctions(embedded);
            // Reads signedIn and uid at the time of the call, so a test can sign out between two
            // calls without building a new client.
            embedded.setCaller([this] { return signedIn ? CallContext{uid} : CallContext{}; });
            client = std::make_unique<functions::Functions>(embedded);
            return;
        }
        auto& emulator = testing_support::FirebaseEmulator::shared("auth,functions");
        // Skipping in SetUp also keeps the test body from running, so client stays null without
        // being used.
        if (!emulator.running()) GTEST_SKIP() << "functions emulator unavailable: " << emulator.skipReason().toStdString();
        // Must come before the calls: it fills uid and idToken, which the token source below and
        // the expected results rely on.
        signUp(emulator.authHost());
        // The token source captures this and looks at signedIn when it is asked. Without a token
        // the call goes out anonymous.
        https = std::make_unique<functions::HttpsBackend>(
            functions::HttpsFunctionsOptions{testing_support::FirebaseEmulator::kProjectId, "cloudfunctions.net",
                                             emulator.functionsHost()},
            network, [this]() -> QCoro::Task<std::optional<QString>> {
                co_return signedIn ? std::optional<QString>(idToken) : std::nullopt;
            });
        client = std::make_unique<functions::Functions>(*https);
    }

    // A fresh account of the identity emulator; its ID token is what a signed-in client sends.
    void signUp(const QString& authHost) {
        // Static because the fixture is built anew for each test while the emulator is shared: a
        // repeated email would be refused as already taken.
        static int accounts = 0;
        const QJsonObject body{{"email", QStringLiteral("owner%1@salon.ma").arg(++accounts)},
                               {"password", "correct-horse"}, {"returnSecureToken", true}};
        const http::Response r = runTask(network.send(
            http::Method::Post, QUrl("http://" + authHost + "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k"),
            {{"Content-Type", "application/json"}}, QJsonDocument(body).toJson()));
        // Ends signUp only, but a fatal failure during SetUp keeps the test body from running with
        // an empty token.
        ASSERT_EQ(r.status, 200) << r.body.toStdString();
        const QJsonObject answer = QJsonDocument::fromJson(r.bytes).object();
        // The identity emulator chooses the uid, so the expected onboarding address is built from
        // this value and not from a constant.
        uid = answer.value("localId").toString();
        idToken = answer.value("idToken").toString();
    }

    // Declared before https, which uses it, and https and embedded before client, so that each is
    // destroyed after its user.
    http::NetworkClient network;
    functions::EmbeddedBackend embedded;
    // Null for the embedded kind, which is how a test can tell the two apart.
    std::unique_ptr<functions::HttpsBackend> https;
    std::unique_ptr<functions::Functions> client;
    QString uid, idToken;
    bool signedIn = true;
};

TEST_P(CallableSuite, ResultsAndFailures) {
    struct Case {
        const char* name;
        Map data;
        std::optional<Map> result;     // none: the call fails
        QString code, message;         // of the failure
        bool anonymous = false;
    };
    const QString number = "+212600000000";
    // Built inside the test because the onboarding address needs the uid that SetUp obtained.
    // Leaving out the result means that the call must fail with the code and message given.
    const std::vector<Case> cases = {
        {"requestWhatsappOtp", {{"whatsapp", number}, {"salonId", "s1"}}, Map{{"sent", true}}},
        {"requestWhatsappOtp", {{"whatsapp", kVerifiedNumber}, {"salonId", "s1"}}, Map{{"sent", false}}},
        {"requestWhatsappOtp", {{"whatsapp", "0600"}, {"salonId", "s1"}}, {}, "invalid-argument",
         "Numéro WhatsApp invalide."},
        {"requestWhatsappOtp", {{"whatsapp", number}}, {}, "invalid-argument", "\"salonId\" manquant."},
        {"verifyWhatsappOtp", {{"whatsapp", number}, {"code", kTestCode}}, Map{{"ok", true}}},
        {"verifyWhatsappOtp", {{"whatsapp", number}, {"code", "000000"}}, {}, "invalid-argument", "Code incorrect."},
        {"getConnectAccountStatus", {}, Map{{"chargesEnabled", false}, {"detailsSubmitted", false}}},
        {"createConnectOnboardingLink", {}, Map{{"url", "https://connect.invalid/onboarding/" + uid}}},
        {"syncAiPromosNow", {}, Map{}},
        {"createConnectOnboardingLink", {}, {}, "unauthenticated", "Connexion requise.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.anonymous ? " (anonymous)" : ""));
        // Set for every case, so the anonymous one does not leave later cases signed out.
        signedIn = !c.anonymous;
        try {
            const Map result = runTask(client->call(c.name, c.data));
            // Reached only when the call succeeded; it stops the test before an absent result is
            // dereferenced.
            ASSERT_TRUE(c.result) << "succeeded";
            EXPECT_EQ(result, *c.result);
        } catch (const async::CloudError& e) {
            // The opposite mismatch: a call that should have succeeded prints the failure it met.
            EXPECT_FALSE(c.result) << e.code().toStdString() << ": " << e.message().toStdString();
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST_P(CallableSuite, UnknownFunctionIsNotFound) {
    try {
        runTask(client->call("noSuchFunction"));
        FAIL() << "called";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "not-found");
    }
}

TEST_P(CallableSuite, FunctionsRunInTheirRegionOnly) {
    // The conditional needs one common type, hence the cast to the base. The client differs from
    // the fixture's only in its region.
    functions::Functions elsewhere(https ? static_cast<functions::Backend&>(*https) : embedded, "europe-west1");
    try {
        // A function that the table above calls successfully, so its name cannot be the reason for
        // the failure.
        runTask(elsewhere.call("syncAiPromosNow"));
        FAIL() << "called";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "not-found");
    }
}

// The name generator ends each test's name in "Embedded" or "Emulator" instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, CallableSuite, testing::Values(Kind::Embedded, Kind::Emulator),
                         [](const auto& info) { return info.param == Kind::Embedded ? "Embedded" : "Emulator"; });

}  // namespace
