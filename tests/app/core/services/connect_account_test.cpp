// The payment account as read from the salon document, its texts, and the two callable
// functions answered by a stand-in of the server side.

#include "app/core/models/connect_account.h"
#include "app/core/services/app_localizations.h"
#include "app/core/services/connect_account_service.h"
#include "app/core/services/connect_texts.h"
#include "platform/async/cloud_error.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "support/run_task.h"
#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using State = ConnectAccount::State;
using testing_support::runTask;

namespace {

// Both maps are taken by value and changed locally. The stripe map goes under "stripeConnect" and
// replaces such a key in extra, whose other keys stay at the top level of the salon document.
Map withStripe(Map stripe, Map extra = {}) {
    extra["stripeConnect"] = std::move(stripe);
    return extra;
}

// An account id counts only as a text and a flag only as a true boolean: the text "true" and the
// number 1 both leave the account pending. Active needs the id and both flags. The charges flag is
// read on its own, so it can be true while the state is still notConnected.
TEST(ConnectAccount, EveryStoredShapeGivesItsState) {
    const struct {
        const char* what;
        Map document;
        State state;
        bool charges;
    } cases[] = {
        {"no data", {}, State::notConnected, false},
        {"no map", {{"stripeConnect", "acct_1"}}, State::notConnected, false},
        {"an empty map", withStripe({}), State::notConnected, false},
        {"charges without an account", withStripe({{"chargesEnabled", true}}), State::notConnected, true},
        {"an account id of another kind", withStripe({{"accountId", 42}, {"chargesEnabled", true}, {"payoutsEnabled", true}}),
         State::notConnected, true},
        {"an account only", withStripe({{"accountId", "acct_1"}}), State::pending, false},
        {"charges without payouts", withStripe({{"accountId", "acct_1"}, {"chargesEnabled", true}}), State::pending, true},
        {"payouts without charges", withStripe({{"accountId", "acct_1"}, {"payoutsEnabled", true}}), State::pending, false},
        {"flags as texts", withStripe({{"accountId", "acct_1"}, {"chargesEnabled", "true"}, {"payoutsEnabled", 1}}),
         State::pending, false},
        {"both flags", withStripe({{"accountId", "acct_1"}, {"chargesEnabled", true}, {"payoutsEnabled", true}}),
         State::active, true},
    };
    // Each check prints the case's description, since a failure inside the loop would otherwise
    // not say which shape was wrong.
    for (const auto& c : cases) {
        const ConnectAccount account = ConnectAccount::fromDocument(c.document);
        EXPECT_EQ(account.state(), c.state) << c.what;
        EXPECT_EQ(account.chargesEnabled, c.charges) << c.what;
    }
}

// The account's fields come from the nested map, the three deposit figures from the top level of
// the same document. Eight requirements are stored and the last is the number 8, which is kept as
// the text "8". Deposits accept whole and fractional numbers, and a text such as "20" reads as 0.
TEST(ConnectAccount, ReadsTheReasonTheRequirementsAndTheDeposits) {
    const ConnectAccount account = ConnectAccount::fromDocument(
        withStripe({{"accountId", "acct_1"},
                    {"disabledReason", "requirements.past_due"},
                    {"requirementsCurrentlyDue", Array{"a", "b", "c", "d", "e", "f", "g", Value(int64_t(8))}}},
                   {{"cartDepositThreshold", int64_t(500)}, {"cartDepositAmount", 99.5}, {"noShowDepositRate", "20"}}));
    EXPECT_EQ(account.disabledReason, "requirements.past_due");
    EXPECT_EQ(account.requirementsCurrentlyDue, (QStringList{"a", "b", "c", "d", "e", "f", "g", "8"}));
    EXPECT_EQ(account.shownRequirements(), (QStringList{"a", "b", "c", "d", "e", "f"})) << "the first six";
    EXPECT_EQ(account.cartDepositThreshold, 500);
    EXPECT_EQ(account.cartDepositAmount, 99.5);
    EXPECT_EQ(account.noShowDepositRate, 0) << "a text is no number";

    // Each copy changes only what moves the account out of pending: both flags make it active, a
    // removed id makes it not connected. The requirements themselves are still in both copies, so
    // the empty list comes from the state.
    ConnectAccount active = account;
    active.chargesEnabled = active.payoutsEnabled = true;
    EXPECT_TRUE(active.shownRequirements().isEmpty()) << "listed only while pending";
    ConnectAccount none = account;
    none.accountId.reset();
    EXPECT_TRUE(none.shownRequirements().isEmpty());
}

class ConnectTextsTest : public ::testing::Test {
protected:
    // The current language is shared by the whole process. Without this reset the English set by a
    // test would leak into tests that expect the default French.
    void TearDown() override { AppLocalizations::setCurrent(nullptr); }
};

// An unknown reason is put into a general sentence together with its code, an unknown requirement
// is shown as the bare code. The colon follows the language: "Stripe : x.y" in French, "Stripe:
// x.y" in English.
TEST_F(ConnectTextsTest, CodesReadInTheLanguageOrAsStored) {
    EXPECT_EQ(ConnectTexts::disabledReason("requirements.past_due"),
              QString::fromUtf8("Informations manquantes — complétez la configuration Stripe."));
    EXPECT_EQ(ConnectTexts::disabledReason("x.y"), "Stripe : x.y");
    EXPECT_EQ(ConnectTexts::requirement("individual.dob.day"), "Date de naissance");
    EXPECT_EQ(ConnectTexts::requirement("company.tax_id"), "company.tax_id");
    AppLocalizations::setCurrent(AppLocalizationsDelegate::load(QStringLiteral("en")));
    EXPECT_EQ(ConnectTexts::disabledReason("under_review"), "Stripe is reviewing your account.");
    EXPECT_EQ(ConnectTexts::disabledReason("x.y"), "Stripe: x.y");
    EXPECT_EQ(ConnectTexts::requirement("external_account"), "Bank account for payouts");
}

// The real service and client run against handlers that record the data of each call and then give
// answer(). The handlers look at reply and failWith when they are called, so a test may change
// either between two calls.
class ConnectAccountServiceTest : public ::testing::Test {
protected:
    ConnectAccountServiceTest() {
        backend.registerHandler("getConnectAccountStatus", [this](const Map& data, const functions::CallContext&) {
            statusCalls << data;
            return answer();
        });
        backend.registerHandler("createConnectOnboardingLink", [this](const Map& data, const functions::CallContext&) {
            linkCalls << data;
            return answer();
        });
    }
    // The co_return makes this whole function a coroutine, so the exception is held in the task
    // and appears where the task is awaited, not at the call. failWith goes before reply when both
    // are set.
    QCoro::Task<Map> answer() {
        if (failWith) throw async::CloudError(*failWith, QStringLiteral("refused"));
        co_return reply;
    }
    // The failure's text, or empty when a link came back.
    QString linkFailure() {
        // The prefix tells the two sources apart: "link: " for an answer that the service refused,
        // "function: " for an error of the call itself, given by its code.
        try {
            runTask(service.onboardingLink());
        } catch (const OnboardingLinkError& e) {
            return QStringLiteral("link: ") + QString::fromStdString(e.what());
        } catch (const async::CloudError& e) {
            return QStringLiteral("function: ") + e.code();
        }
        return {};
    }

    // The order of these three matters: the client is built on the backend and the service on the
    // client, and members are constructed in the order they are declared.
    functions::EmbeddedBackend backend;
    functions::Functions client{backend};
    ConnectAccountService service{&client};
    Map reply;
    std::optional<QString> failWith;
    QList<Map> statusCalls;
    QList<Map> linkCalls;
};

TEST_F(ConnectAccountServiceTest, TheStatusIsAskedForWithNoDataAndItsAnswerIsNotRead) {
    reply = {{"anything", 1}};
    runTask(service.refreshStatus());
    // One call with an empty map. The odd reply above causes no error, which shows that the
    // content of the answer plays no part.
    EXPECT_EQ(statusCalls, (QList<Map>{Map{}}));
    failWith = "unavailable";
    EXPECT_THROW(runTask(service.refreshStatus()), async::CloudError);
}

TEST_F(ConnectAccountServiceTest, OnlyAnAbsoluteHttpsLinkIsGiven) {
    reply = {{"url", "https://connect.stripe.com/setup/e/acct_1/abc"}};
    EXPECT_EQ(runTask(service.onboardingLink()), QUrl("https://connect.stripe.com/setup/e/acct_1/abc"));
    EXPECT_EQ(linkCalls, (QList<Map>{Map{}}));

    const struct {
        Map reply;
        const char* failure;
    } cases[] = {
        {{}, "link: No URL returned"},
        {{{"url", ""}}, "link: No URL returned"},
        {{{"url", Value()}}, "link: No URL returned"},
        {{{"url", 12}}, "link: The onboarding link is not a text"},
        {{{"url", "http://connect.stripe.com/setup"}}, "link: The onboarding link is not an https address"},
        {{{"url", "file:///etc/passwd"}}, "link: The onboarding link is not an https address"},
        {{{"url", "javascript:alert(1)"}}, "link: The onboarding link is not an https address"},
        {{{"url", "/setup/e/acct_1"}}, "link: The onboarding link is not an https address"},
        {{{"url", "https://"}}, "link: The onboarding link is not an https address"},
        {{{"url", "https://bad host/x"}}, "link: The onboarding link is not an https address"},
    };
    for (const auto& c : cases) {
        reply = c.reply;
        EXPECT_EQ(linkFailure(), c.failure);
    }
    // The reply left by the last case no longer matters, because answer() throws first. The
    // server's error must arrive with its own code instead of being turned into a link error.
    failWith = "failed-precondition";
    EXPECT_EQ(linkFailure(), "function: failed-precondition");
}

}  // namespace
