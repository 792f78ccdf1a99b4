// The card-payments section through the shell, on the embedded store, with a stand-in for the
// server side's payment functions and a geocoding stand-in on the loopback address: the account's
// states, the onboarding link, the support contact, the location form and the deposit cards.

#include "app/core/services/app_localizations.h"
#include "app/ui/section_world.h"
#include "app/ui/kit/busy_button.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/payments/stripe_connect_screen.h"
#include "app/ui/theme/app_colors.h"
#include "platform/async/cloud_error.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "support/loopback_server.h"

#include "support/value_printer.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <qcoro/qcorotimer.h>

using namespace dashboard_testing;
using namespace std::chrono_literals;
using firestore::Array;
using firestore::Map;
using firestore::Value;
using testing_support::HttpReply;
using testing_support::HttpRequest;
using testing_support::LoopbackServer;

namespace {

// Records the links the screen opens instead of opening them.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler, so it must stay a slot
    // called "open" that takes one QUrl.
    void open(const QUrl& url) { opened << url; }
};

// With both coordinates stored, the section goes straight to the payments page instead of the
// location form.
const Map kPlaced{{"latitude", 33.5883}, {"longitude", -7.6326}};

// The account's state is nested under "stripeConnect", while extra goes to the top level of the
// salon. Extra is merged last, so it can also replace a coordinate.
Map withAccount(Map stripe, Map extra = {}) {
    Map salon = kPlaced;
    salon["stripeConnect"] = std::move(stripe);
    for (auto& [k, v] : extra) salon[k] = v;
    return salon;
}

// Both server functions are answered by handlers that read the failure, reply and hold members at
// each call. A test therefore steers the next click by setting those members first.
class StripeConnectScreenTest : public SectionWorld<StripeConnectScreen> {
protected:
    StripeConnectScreenTest() {
        functions::Functions::setInstance(&functionsClient);
        // The counter rises before the answer is produced, so statusCalls == 1 means that the call
        // has begun, not that the screen has its result.
        functionsBackend.registerHandler("getConnectAccountStatus", [this](const Map&, const functions::CallContext&) {
            ++statusCalls;
            return answer(statusFailure, Map{});
        });
        functionsBackend.registerHandler("createConnectOnboardingLink", [this](const Map&, const functions::CallContext&) {
            ++linkCalls;
            return answer(linkFailure, linkReply);
        });
        settingsFile = dir.filePath("corvane-desktop.ini");
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("app/geocodingUrl", geocoder.origin());
        settings.setValue("app/supportWhatsappNumber", "212600000001");
        // Written to disk now, not when the object goes out of scope, so the file is complete
        // before the environment variable points to it.
        settings.sync();
        qputenv("CORVANE_SETTINGS", settingsFile.toUtf8());
        // Plain http is captured along with https, so that an http link opened against the rules
        // would show up in the recorder.
        for (const char* scheme : {"https", "http"}) QDesktopServices::setUrlHandler(scheme, &links, "open");
    }
    ~StripeConnectScreenTest() override {
        // The members of this class are destroyed before the window of the base class. The screen
        // has to go first, while the functions client and the link recorder it may use still
        // exist.
        delete window.takeCentralWidget();
        drainEvents();
        // The link handlers, the environment variable, the functions instance, the current
        // language and the layout direction are shared by the whole process. Without this undoing,
        // one test's settings would reach the next, for example after a test in Arabic.
        for (const char* scheme : {"https", "http"}) QDesktopServices::unsetUrlHandler(scheme);
        qunsetenv("CORVANE_SETTINGS");
        functions::Functions::setInstance(nullptr);
        AppLocalizations::setCurrent(nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // The arguments are taken by value because the coroutine may be suspended: a test can change
    // linkFailure or linkReply meanwhile without altering a call already under way.
    QCoro::Task<Map> answer(std::optional<async::CloudError> failure, Map reply) {
        // The pause keeps the call open long enough for a test to look at the busy button right
        // after its click.
        if (holdCalls) co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        // A failure wins over the reply, which is then ignored.
        if (failure) throw *failure;
        co_return reply;
    }
    StripeConnectScreen* openPayments(Map salon) {
        openSalon(std::move(salon));
        return openSection(ShellSection::payments);
    }
    QString floating() {
        FloatingMessage* m = FloatingMessage::current(&window);
        return m ? m->text() : QString();
    }
    // The floating message once one is shown, taken away so the next one can be awaited.
    QString nextMessage() {
        // The result is not checked here: after a time-out the lookup below finds nothing and the
        // empty text makes the caller's comparison fail.
        waitUntil([&] { return !floating().isEmpty(); });
        FloatingMessage* m = FloatingMessage::current(&window);
        if (!m) return {};
        const QString text = m->text();
        // Kept because the message is deleted next. When no message came, lastColour still holds
        // the colour of the one before.
        lastColour = m->colour();
        delete m;
        return text;
    }
    QStringList requirementLines() const {
        QStringList out;
        // findChildren also returns hidden labels, so visibility decides what counts as a line the
        // owner can read.
        for (QLabel* l : screen->findChildren<QLabel*>("requirementLine"))
            if (l->isVisible()) out << l->text();
        return out;
    }
    Map storedSalon() { return get("salons/s1"); }

    // Must stay declared before functionsClient, which is built on it and has to be destroyed
    // first.
    functions::EmbeddedBackend functionsBackend;
    functions::Functions functionsClient{functionsBackend};
    std::optional<async::CloudError> statusFailure;
    std::optional<async::CloudError> linkFailure;
    Map linkReply;
    bool holdCalls = false;
    int statusCalls = 0;
    int linkCalls = 0;
    LinkRecorder links;
    QColor lastColour;
    QTemporaryDir dir;
    QString settingsFile;
    LoopbackServer geocoder;
    testing_support::LogCapture log;
};

TEST_F(StripeConnectScreenTest, EveryStoredStateShowsItsCardAndButtons) {
    // Eight codes give six lines in the expected list: the last two, phone and email, are left
    // out. "x.y" has no sentence of its own and appears as it is.
    const Array eight{"individual.verification.document", "external_account", "tos_acceptance.date", "x.y",
                      "individual.dob.day", "business_profile.url", "individual.phone", "individual.email"};
    // The rows separate what each field controls. The refresh button follows accountId; the
    // deposit cards follow chargesEnabled alone, and the support card is their opposite. The main
    // button disappears only in the last row, where an account has both charges and payouts
    // enabled.
    const struct {
        const char* what;
        Map salon;
        const char* title;
        const char* line;
        bool refresh, main;
        const char* mainText;
        QStringList requirements;
        bool support, deposits;
    } cases[] = {
        {"nothing stored", kPlaced, "Non connecté", "Connectez Stripe Express pour activer les paiements.", false, true,
         "Connecter Stripe", {}, true, false},
        {"an account being set up", withAccount({{"accountId", "acct_1"}, {"requirementsCurrentlyDue", eight}}),
         "Configuration en cours", "Complétez les informations demandées par Stripe.", true, true,
         "Continuer la configuration",
         {"• Pièce d'identité", "• Compte bancaire pour les virements", "• Acceptation des CGU Stripe", "• x.y",
          "• Date de naissance", "• Site web du salon"},
         true, false},
        {"held back for a known reason",
         withAccount({{"accountId", "acct_1"}, {"disabledReason", "under_review"}}), "Configuration en cours",
         "Votre compte est en cours d'examen par Stripe.", true, true, "Continuer la configuration", {}, true, false},
        {"held back for an unknown reason", withAccount({{"accountId", "acct_1"}, {"disabledReason", "new.code"}}),
         "Configuration en cours", "Stripe : new.code", true, true, "Continuer la configuration", {}, true, false},
        {"charging without payouts", withAccount({{"accountId", "acct_1"}, {"chargesEnabled", true}}),
         "Configuration en cours", "Complétez les informations demandées par Stripe.", true, true,
         "Continuer la configuration", {}, false, true},
        {"charging without an account", withAccount({{"chargesEnabled", true}}), "Non connecté",
         "Connectez Stripe Express pour activer les paiements.", false, true, "Connecter Stripe", {}, false, true},
        {"active, requirements not listed",
         withAccount({{"accountId", "acct_1"}, {"chargesEnabled", true}, {"payoutsEnabled", true},
                      {"requirementsCurrentlyDue", eight}}),
         "Actif", "Vous pouvez accepter les paiements par carte.", true, false, "", {}, false, true},
    };
    // Opened once only: the cases then arrive as changes to the stored salon, so each also checks
    // that the open page follows its document.
    openPayments(kPlaced);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text("paymentsTitle"), "Paiements par carte");
    for (const auto& c : cases) {
        // The case's map holds only what it varies, so the owner, name and creation date are added
        // before it is written over the open salon.
        put("salons/s1", [&] {
            Map salon = c.salon;
            salon["ownerId"] = owner.uid;
            salon["name"] = "Salon Nour";
            salon["createdAt"] = utc(2024, 1, 1);
            return salon;
        }());
        // Title and line are awaited together because neighbouring cases share a title. After
        // "held back for a known reason", the title alone would already match the next case while
        // the old line is still shown.
        ASSERT_TRUE(waitUntil([&] { return text("statusTitle") == QString::fromUtf8(c.title) &&
                                           text("statusLine") == QString::fromUtf8(c.line); }))
            << c.what << ": " << text("statusTitle").toStdString() << " / " << text("statusLine").toStdString();
        EXPECT_EQ(shown("refreshButton"), c.refresh) << c.what;
        EXPECT_EQ(shown("onboardButton"), c.main) << c.what;
        // The last row has no button and so no text to compare.
        if (c.main) {
            EXPECT_EQ(find<QPushButton>("onboardButton")->text(), QString::fromUtf8(c.mainText)) << c.what;
        }
        EXPECT_EQ(requirementLines(), c.requirements) << c.what;
        EXPECT_EQ(shown("requirementsBox"), !c.requirements.isEmpty()) << c.what;
        EXPECT_EQ(shown("supportCard"), c.support) << c.what;
        EXPECT_EQ(shown("cartDepositCard"), c.deposits) << c.what;
        EXPECT_EQ(shown("noShowDepositCard"), c.deposits) << c.what;
        EXPECT_FALSE(shown("retryButton")) << c.what;
    }
    EXPECT_EQ(statusCalls, 1) << "the state is refreshed once, silently, when the section opens";
}

TEST_F(StripeConnectScreenTest, ARefreshShowsWhatTheServerSideStores) {
    // The server side's status function records the provider's state in the salon document.
    std::vector<Map> states{Map{{"accountId", "acct_1"}, {"disabledReason", "requirements.pending_verification"}},
                            Map{{"accountId", "acct_1"}, {"chargesEnabled", true}, {"payoutsEnabled", true}}};
    // Takes the place of the fixture's handler for this test. Call 1 changes nothing, call 2
    // stores the pending state and call 3 the active one.
    functionsBackend.registerHandler("getConnectAccountStatus", [&](const Map&, const functions::CallContext&) {
        if (++statusCalls > 1 && !states.empty()) {  // the silent call on opening finds nothing new
            update("salons/s1", {{"stripeConnect", states.front()}});
            states.erase(states.begin());
        }
        // The reply is empty, so the new state can reach the page only through the stored
        // document.
        return answer(std::nullopt, Map{});
    });
    openPayments(withAccount({{"accountId", "acct_1"}}));
    // The opening call must be counted before the first click. Otherwise the click could become
    // call 1, store nothing, and shift both states by one.
    ASSERT_TRUE(waitUntil([&] { return shown("refreshButton") && statusCalls == 1; }));
    for (const char* line : {"Stripe vérifie vos informations. Cela peut prendre quelques minutes.",
                             "Vous pouvez accepter les paiements par carte."}) {
        // The confirmation and the new line are checked separately, and the line is awaited
        // because the changed document may reach the page after the message.
        click(find("refreshButton"));
        EXPECT_EQ(nextMessage(), QString::fromUtf8("Statut actualisé."));
        EXPECT_TRUE(waitUntil([&] { return text("statusLine") == QString::fromUtf8(line); })) << line;
    }
    EXPECT_TRUE(shown("cartDepositCard"));
    EXPECT_FALSE(shown("supportCard"));
    EXPECT_FALSE(shown("onboardButton"));
}

TEST_F(StripeConnectScreenTest, AFailedReadOfTheAccountShowsTheErrorAndItsRetry) {
    // The steps of openPayments are done by hand here, to leave a moment between the shell's own
    // reads and the page's read in which the failure can be set.
    openSalon(kPlaced);
    window.setCentralWidget(shell = new DesktopShell(container));
    // Lets the shell finish its reads; one still pending would use up the failure meant for the
    // page.
    drainEvents();
    // The next read of the salon's document is the payments page's own.
    backend().failNext("salons/s1", "permission-denied");
    QTest::mouseClick(shell->sidebar()->paymentsEntry(), Qt::LeftButton);
    drainEvents();
    // Set by hand because openSection, which does it in the other tests, is not used here.
    screen = qobject_cast<StripeConnectScreen*>(shell->sectionView(sectionNumber(ShellSection::payments)));
    ASSERT_TRUE(waitUntil([&] { return shown("retryButton"); }));
    EXPECT_EQ(text("statusTitle"), "Erreur");
    EXPECT_EQ(text("statusLine"), "Votre compte n'a pas le droit de faire cette action.");
    EXPECT_FALSE(shown("onboardButton")) << "not shown as an account to connect";
    EXPECT_FALSE(shown("supportCard"));
    // The failure was set for a single read, so the retry reaches the stored salon, which has no
    // account.
    click(find("retryButton"));
    EXPECT_TRUE(waitUntil([&] { return text("statusTitle") == QString::fromUtf8("Non connecté"); }));
    EXPECT_FALSE(shown("retryButton"));
    EXPECT_TRUE(shown("onboardButton"));
}

TEST_F(StripeConnectScreenTest, TheOnboardingLinkOpensOnlyWhenItIsAnHttpsAddress) {
    openPayments(kPlaced);
    ASSERT_TRUE(waitUntil([&] { return shown("onboardButton"); }));
    auto* onboard = find<BusyButton>("onboardButton");

    linkReply = {{"url", "https://connect.stripe.com/setup/e/acct_1"}};
    // Held so that the checks right after the click see the button while the function is still
    // running.
    holdCalls = true;
    click(onboard);
    EXPECT_TRUE(onboard->isBusy()) << "busy while the function runs";
    EXPECT_FALSE(onboard->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !onboard->isBusy(); }));
    // The cases below need no pause, since they look only at the final message.
    holdCalls = false;
    EXPECT_EQ(links.opened, (QList<QUrl>{QUrl("https://connect.stripe.com/setup/e/acct_1")}));

    const char* kNoLink = "Erreur: Stripe n'a pas donné de lien de configuration utilisable. Réessayez.";
    // Two kinds of failure: a reply whose link cannot be used gives a message that is not in the
    // danger colour, while an error thrown by the function gives a red one.
    const struct {
        Map reply;
        std::optional<async::CloudError> failure;
        const char* message;
        bool red;
    } cases[] = {
        {{{"url", "http://connect.stripe.com/setup"}}, {}, kNoLink, false},
        {{{"url", "file:///etc/passwd"}}, {}, kNoLink, false},
        {{{"url", ""}}, {}, kNoLink, false},
        // The server's own message is for its log: the owner reads the sentence of its code.
        {{}, async::CloudError("failed-precondition", "Les paiements en ligne ne sont pas disponibles."),
         "Cette action n'est pas disponible pour le moment.", true},
        {{}, async::CloudError("internal", "stack trace"), "Erreur Stripe.", true},
    };
    for (const auto& c : cases) {
        // Both are set for every case, so a failure from one row cannot carry over to the next.
        linkReply = c.reply;
        linkFailure = c.failure;
        click(onboard);
        EXPECT_EQ(nextMessage(), QString::fromUtf8(c.message));
        // Compares two booleans, so a message that should not be red fails the test if it is.
        EXPECT_EQ(lastColour == AppColors::danger, c.red) << c.message;
        EXPECT_TRUE(onboard->isEnabled());
    }
    EXPECT_EQ(links.opened.size(), 1) << "nothing else was opened";
}

TEST_F(StripeConnectScreenTest, RefreshAsksTheServerSideAndSaysHowItWent) {
    openPayments(withAccount({{"accountId", "acct_1"}}));
    ASSERT_TRUE(waitUntil([&] { return shown("refreshButton"); }));
    // Without this wait the opening call could come after the click, and the count of 2 below
    // would not prove that the click made its own call.
    waitUntil([&] { return statusCalls == 1; });
    click(find("refreshButton"));
    EXPECT_EQ(nextMessage(), QString::fromUtf8("Statut actualisé."));
    EXPECT_EQ(statusCalls, 2);
    // Only the code chooses the sentence shown; the text "offline" does not appear in the expected
    // message.
    statusFailure = async::CloudError("unavailable", "offline");
    click(find("refreshButton"));
    EXPECT_EQ(nextMessage(), "Erreur: La connexion a échoué. Vérifiez votre connexion internet et réessayez.");
    EXPECT_TRUE(find("refreshButton")->isEnabled());
}

// The server's messages are French and the services' diagnostics English: an Arabic screen shows
// neither, only sentences in Arabic, and the detail goes to the log.
TEST_F(StripeConnectScreenTest, InArabicEachFailureReadsInArabicWithItsDetailInTheLog) {
    // Set before the section opens, so the page is built in Arabic from the start.
    useLanguage("ar");
    openPayments(withAccount({{"accountId", "acct_1"}}));
    // An account that cannot charge yet shows both buttons, which lets one page exercise both
    // functions.
    ASSERT_TRUE(waitUntil([&] { return shown("refreshButton") && shown("onboardButton"); }));
    waitUntil([&] { return statusCalls == 1; });

    linkFailure = async::CloudError("failed-precondition", "Les paiements en ligne ne sont pas disponibles.");
    click(find("onboardButton"));
    EXPECT_EQ(nextMessage(), "هذا الإجراء غير متاح حاليًا.");
    // The server's French sentence is absent from the message above but must still be found in the
    // log.
    EXPECT_TRUE(log.mentions("Les paiements en ligne ne sont pas disponibles."));

    statusFailure = async::CloudError("deadline-exceeded", "no answer from the functions within 60000 ms");
    click(find("refreshButton"));
    EXPECT_EQ(nextMessage(), "خطأ: لم تستجب الخدمة في الوقت المحدد. تحقق من اتصالك وأعد المحاولة.");
    EXPECT_TRUE(log.mentions("no answer from the functions within 60000 ms"));
}

TEST_F(StripeConnectScreenTest, TheSupportChatOpensWithItsMessageOnceANumberIsSet) {
    openPayments(kPlaced);
    ASSERT_TRUE(waitUntil([&] { return shown("supportButton"); }));
    click(find("supportButton"));
    ASSERT_EQ(links.opened.size(), 1);
    // Compared fully encoded, so the test also fixes how the text travels: a space as %20, a comma
    // as %2C and the apostrophe as %27.
    EXPECT_EQ(links.opened.front().toString(QUrl::FullyEncoded),
              "https://wa.me/212600000001?text=Bonjour%2C%20je%20souhaite%20recevoir%20de%20l%27aide%20pour%20"
              "configurer%20les%20paiements%20par%20carte%20sur%20Corvane.");
    {
        // The inner block ends this object's life, which writes the change to disk before the next
        // click. That click finds no number although the page was opened with one, so the setting
        // is read at each click.
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.remove("app/supportWhatsappNumber");
    }
    click(find("supportButton"));
    EXPECT_EQ(nextMessage(), "Impossible d'ouvrir WhatsApp.");
    // Still the link from the first click.
    EXPECT_EQ(links.opened.size(), 1);
}

class LocationGateTest : public StripeConnectScreenTest {
protected:
    void fill(const QString& country, const QString& address, const QString& city, const QString& postalCode) {
        type(find<QLineEdit>("countryField"), country);
        type(find<QLineEdit>("addressField"), address);
        type(find<QLineEdit>("cityField"), city);
        type(find<QLineEdit>("postalCodeField"), postalCode);
    }
    // An empty result means that no error is visible, whatever text the hidden label may still
    // hold.
    QString errorShown() { return shown("locationError") ? text("locationError") : QString(); }
    BusyButton* saveButton() { return find<BusyButton>("saveLocationButton"); }
};

TEST_F(LocationGateTest, ASalonWithoutBothCoordinatesGetsTheFormFirst) {
    // No coordinate, latitude only, longitude only: one of the two is not enough to pass the form.
    for (const Map& salon : {Map{}, Map{{"latitude", 33.5}}, Map{{"longitude", -7.6}}}) {
        openPayments(salon);
        EXPECT_TRUE(waitUntil([&] { return shown("locationGate"); }));
        EXPECT_FALSE(shown("paymentsTitle"));
        // takeCentralWidget hands the widget over to the caller, so it is deleted here before the
        // next salon is opened.
        delete window.takeCentralWidget();
        drainEvents();
    }
}

TEST_F(LocationGateTest, AFoundAddressIsStoredAndThePageTakesTheFormsPlace) {
    // The coordinates come as text in the reply, yet the checks below expect them stored as
    // numbers.
    geocoder.setHandler([](const HttpRequest&) { return HttpReply::json(200, R"([{"lat":"34.0209","lon":"-6.8416"}])"); });
    openPayments({{"address", "ancienne adresse"}});
    ASSERT_TRUE(waitUntil([&] { return shown("locationGate"); }));
    // Outer spaces are dropped and blank fields left out: " Rabat " and " Maroc " become "Rabat,
    // Maroc", both as the search text and as the address that replaces the old one.
    fill(" Maroc ", "", " Rabat ", "  ");
    click(saveButton());
    ASSERT_TRUE(waitUntil([&] { return shown("paymentsTitle"); }));
    ASSERT_EQ(geocoder.requests().size(), 1);
    EXPECT_EQ(geocoder.requests().front().target, "/search?format=json&limit=1&q=Rabat%2C%20Maroc");
    const Map stored = storedSalon();
    EXPECT_EQ(stored.at("address"), Value("Rabat, Maroc"));
    EXPECT_EQ(stored.at("city"), Value("Rabat"));
    EXPECT_EQ(stored.at("country"), Value("Maroc"));
    EXPECT_EQ(stored.at("latitude"), Value(34.0209));
    EXPECT_EQ(stored.at("longitude"), Value(-6.8416));
}

TEST_F(LocationGateTest, EachFailureKeepsTheFormWithItsMessage) {
    openPayments({});
    ASSERT_TRUE(waitUntil([&] { return shown("locationGate"); }));
    // A city made of spaces counts as missing. The error is read right after the click without
    // waiting, since this check needs no answer from the network.
    fill("Maroc", "12 rue Atlas", "   ", "20250");
    click(saveButton());
    EXPECT_EQ(errorShown(), "Renseignez au moins la ville et le pays.");
    EXPECT_TRUE(geocoder.requests().isEmpty()) << "nothing is sent";

    type(find<QLineEdit>("cityField"), "Casablanca");
    // An empty list or a 404 means not found, even when the 404 carries usable coordinates. "nan"
    // and 95, beyond the 90 degrees a latitude can reach, are refused as a position. A body that
    // is not JSON gives the general error.
    const struct {
        int status;
        const char* body;
        const char* error;
    } cases[] = {
        {200, "[]", "Adresse introuvable. Vérifiez la saisie (ville + pays)."},
        {404, R"([{"lat":"1","lon":"2"}])", "Adresse introuvable. Vérifiez la saisie (ville + pays)."},
        {200, R"([{"lat":"nan","lon":"2"}])", "Localisation impossible pour cette adresse."},
        {200, R"([{"lat":"95","lon":"2"}])", "Localisation impossible pour cette adresse."},
        {200, "<html>", "Erreur : Une erreur inattendue s'est produite. Réessayez."},
    };
    for (const auto& c : cases) {
        geocoder.setHandler([&](const HttpRequest&) { return HttpReply::json(c.status, c.body); });
        click(saveButton());
        // Waiting for an error text is enough to tell the cases apart because each attempt clears
        // the previous one.
        ASSERT_TRUE(waitUntil([&] { return !saveButton()->isBusy() && !errorShown().isEmpty(); })) << c.body;
        EXPECT_EQ(errorShown(), QString::fromUtf8(c.error)) << c.body;
        EXPECT_EQ(find<QLineEdit>("addressField")->text(), "12 rue Atlas") << "what was typed stays";
    }
    // The parts are joined in the order street, postal code, city, country.
    EXPECT_EQ(geocoder.requests().back().target,
              "/search?format=json&limit=1&q=12%20rue%20Atlas%2C%2020250%2C%20Casablanca%2C%20Maroc");
    EXPECT_FALSE(storedSalon().count("latitude")) << "nothing stored";

    // No answer: the time-out ends the wait instead of a form stuck busy.
    geocoder.setHandler([](const HttpRequest&) { return std::nullopt; });
    const int asked = int(geocoder.requests().size());
    click(saveButton());
    EXPECT_TRUE(saveButton()->isBusy());
    EXPECT_EQ(errorShown(), "") << "the error is cleared at each attempt";
    // The clock moves only after the request has arrived, so the time-out ends a real wait for an
    // answer.
    ASSERT_TRUE(waitUntil([&] { return int(geocoder.requests().size()) == asked + 1; }));
    // The test's own clock is moved forward, so the 15 seconds pass without being waited for.
    clock.advance(15s);
    ASSERT_TRUE(waitUntil([&] { return !saveButton()->isBusy(); }));
    EXPECT_EQ(errorShown(), "Erreur : Le service n'a pas répondu à temps. Vérifiez votre connexion et réessayez.");
    EXPECT_TRUE(saveButton()->isEnabled());
    // The technical detail is in the log only; a new language tells the same failure in its words.
    EXPECT_TRUE(log.mentions("deadline-exceeded"));
    // The form is not submitted again: the error already on show has to change language by itself.
    useLanguage("ar");
    EXPECT_EQ(errorShown(), "خطأ: لم تستجب الخدمة في الوقت المحدد. تحقق من اتصالك وأعد المحاولة.");
}

class DepositCardsTest : public StripeConnectScreenTest {
protected:
    void openDeposits(Map deposits = {}) {
        // An account with charges enabled is what makes the deposit cards appear. The deposit
        // fields sit at the top level of the salon, beside the account.
        openPayments(withAccount({{"accountId", "acct_1"}, {"chargesEnabled", true}, {"payoutsEnabled", true}},
                                 std::move(deposits)));
        ASSERT_TRUE(waitUntil([&] { return shown("cartDepositCard"); }));
    }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
};

TEST_F(DepositCardsTest, TheCartCardShowsTheStoredValuesAndSavesOnlyAValidPair) {
    openDeposits({{"currency", "EUR"}, {"cartDepositThreshold", 150.4}, {"cartDepositAmount", 50}});
    // The sign in both labels comes from the salon's stored currency, here EUR.
    EXPECT_EQ(text("thresholdLabel"), QString::fromUtf8("Seuil (€)"));
    EXPECT_EQ(text("amountLabel"), QString::fromUtf8("Acompte (€)"));
    EXPECT_EQ(field("thresholdField")->text(), "150.4");
    EXPECT_EQ(field("amountField")->text(), "50");

    // A row with a stored pair must be saved, one without must be refused. "12,5" is read as 12.5,
    // an amount equal to the threshold (300 / 300) passes, 120 over 100 does not, and two empty
    // fields store 0 and 0 to switch the policy off.
    const struct {
        const char* threshold;
        const char* amount;
        const char* message;
        std::optional<std::pair<double, double>> stored;
    } cases[] = {
        {"500", "12,5", "Politique d'acompte enregistrée.", std::pair{500.0, 12.5}},
        {"500", "", "Renseignez le seuil ET l'acompte, ou laissez les deux vides pour désactiver.", {}},
        {"500", "nan", "Renseignez le seuil ET l'acompte, ou laissez les deux vides pour désactiver.", {}},
        {"-500", "-100", "Renseignez le seuil ET l'acompte, ou laissez les deux vides pour désactiver.", {}},
        {"100", "120", "L'acompte ne peut pas dépasser le seuil.", {}},
        {"300", "300", "Politique d'acompte enregistrée.", std::pair{300.0, 300.0}},
        {"", "", "Politique d'acompte enregistrée.", std::pair{0.0, 0.0}},
    };
    for (const auto& c : cases) {
        // Taken before typing, so a refused row can be compared with the whole document and not
        // just the two deposit fields.
        const Map before = storedSalon();
        type(field("thresholdField"), c.threshold);
        type(field("amountField"), c.amount);
        click(find("saveCartDepositButton"));
        EXPECT_EQ(nextMessage(), QString::fromUtf8(c.message)) << c.threshold << " / " << c.amount;
        if (c.stored) {
            // Only the threshold is awaited and the amount is read straight after, so the two have
            // to be written together.
            ASSERT_TRUE(waitUntil([&] { return storedSalon().at("cartDepositThreshold") == Value(c.stored->first); }));
            EXPECT_EQ(storedSalon().at("cartDepositAmount"), Value(c.stored->second));
            // Gives the changed document time to reach the page; the field must then still read
            // "12,5" as typed, not a reformatted 12.5.
            drainEvents();
            EXPECT_EQ(field("amountField")->text(), QString::fromUtf8(c.amount)) << "the new snapshot leaves what is typed";
        } else {
            EXPECT_EQ(storedSalon(), before) << "a refused value writes nothing";
            EXPECT_EQ(lastColour, AppColors::danger);
        }
    }

    backend().failNext("salons/s1", "unavailable");
    // 400 and 40 form a valid pair, so the error can come only from the failing store.
    type(field("thresholdField"), "400");
    type(field("amountField"), "40");
    click(find("saveCartDepositButton"));
    EXPECT_EQ(nextMessage(), "Erreur: La connexion a échoué. Vérifiez votre connexion internet et réessayez.");
    EXPECT_TRUE(find("saveCartDepositButton")->isEnabled());
}

TEST_F(DepositCardsTest, TheNoShowCardWritesItsRateOrZeroWhenSwitchedOff) {
    // With no rate stored, the switch starts off and the rate field stays hidden.
    openDeposits();
    auto* toggle = find<ToggleSwitch>("noShowSwitch");
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(shown("rateField"));
    click(toggle);
    EXPECT_TRUE(shown("rateField"));
    // 10 is the rate proposed when nothing is stored; it reaches the salon only through the save
    // button.
    EXPECT_EQ(field("rateField")->text(), "10");
    EXPECT_FALSE(storedSalon().count("noShowDepositRate")) << "the switch alone writes nothing";

    // A comma is accepted as the decimal sign, 100 is still allowed and 101 is not. Zero is
    // refused while the switch is on, because switching off is the way to store it.
    const struct {
        const char* rate;
        std::optional<Value> stored;
    } cases[] = {
        {"12,5", Value(12.5)}, {"0,5", Value(0.5)}, {"101", {}}, {"abc", {}}, {"0", {}}, {"100", Value(100.0)},
    };
    for (const auto& c : cases) {
        const Map before = storedSalon();
        type(field("rateField"), c.rate);
        click(find("saveNoShowDepositButton"));
        if (c.stored) {
            EXPECT_EQ(nextMessage(), QString::fromUtf8("Enregistré ✅")) << c.rate;
            EXPECT_EQ(lastColour, AppColors::success);
            // Read without waiting, so the success message may appear only once the rate is in the
            // store.
            EXPECT_EQ(storedSalon().at("noShowDepositRate"), *c.stored) << c.rate;
        } else {
            EXPECT_EQ(nextMessage(), QString::fromUtf8("Le pourcentage doit être entre 1 et 100.")) << c.rate;
            EXPECT_EQ(storedSalon(), before) << c.rate;
        }
    }
    // An unreadable rate is left in the field on purpose: the loop refused the same "abc" with the
    // switch on, and with it off the save must succeed.
    type(field("rateField"), "abc");
    click(toggle);
    click(find("saveNoShowDepositButton"));
    EXPECT_EQ(nextMessage(), QString::fromUtf8("Enregistré ✅"));
    EXPECT_EQ(storedSalon().at("noShowDepositRate"), Value(int64_t(0))) << "off: the whole number 0, unchecked";
}

}  // namespace

#include "stripe_connect_screen_test.moc"
