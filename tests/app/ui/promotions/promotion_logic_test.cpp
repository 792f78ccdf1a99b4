// The promotions screen's plain logic: which promotions are live and how they are grouped and
// labelled, the last day a promotion is valid, and the new-promotion form's checks and documents.

#include "app/core/services/app_localizations.h"
#include "app/ui/promotions/promotion_expiry.h"
#include "app/ui/promotions/promotion_form.h"
#include "app/ui/promotions/promotion_list.h"

#include "platform/async/fake_clock.h"
#include "support/device_zone.h"
#include "support/value_printer.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

namespace {

// 15 March 2025, 10:00 on the device, built once the device is in Paris.
QDateTime deviceNow() { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); }

// The members depend on their order: the Paris zone is set before the clock takes its time from
// deviceNow(), and the clock exists before it is installed. Destruction runs backwards, so the
// clock is uninstalled before it dies and the zone goes last.
class PromotionLogic : public testing::Test {
protected:
    testing_support::ScopedDeviceZone m_zone{"Europe/Paris"};
    async::FakeClock m_clock{deviceNow()};
    // A fixed copy of the starting time. Tests that move m_clock use it to come back and to place
    // expiries a second or a few days away.
    const QDateTime kNow = deviceNow();
    async::ScopedClock m_scoped{m_clock};

    // The id doubles as the title, and whatever is not passed keeps the default of Fields. The
    // type and discount are left alone here, since grouping and liveness are tested without them.
    static PromotionModel promotion(const QString& id, bool active = true, bool ai = false,
                                    std::optional<QDateTime> expiresAt = std::nullopt) {
        PromotionModel::Fields f;
        f.id = id;
        f.title = id;
        f.isActive = active;
        f.isAiGenerated = ai;
        // Without an argument the field is not touched, which gives a promotion that has no end.
        if (expiresAt) f.expiresAt = *expiresAt;
        return PromotionModel(f);
    }
    // Keeps the list's order, so comparing the result checks both which promotions are present and
    // how they are sorted.
    static QStringList ids(const QList<PromotionModel>& promotions) {
        QStringList out;
        for (const PromotionModel& p : promotions) out << p.id();
        return out;
    }
};

// The stored expiry for 20 March is 21 March at 00:00, so 23:59:59 on the 20th is still live and
// 00:00:01 on the 21st is not.
TEST_F(PromotionLogic, APromotionStaysLiveThroughItsLastDay) {
    const QDate lastDay(2025, 3, 20);
    const PromotionModel p = promotion("p", true, false, PromotionExpiry::expiresAt(lastDay));
    const struct {
        QDateTime now;
        bool expired;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 19), QTime(23, 0)), false},
        {QDateTime(lastDay, QTime(0, 0)), false},
        {QDateTime(lastDay, QTime(23, 59, 59)), false},
        {QDateTime(QDate(2025, 3, 21), QTime(0, 0, 1)), true},
        {QDateTime(QDate(2025, 4, 1), QTime(9, 0)), true},
    };
    for (const auto& c : cases) {
        // The promotion is built once and only the clock moves: expiry is worked out from the
        // installed clock at each call, not fixed when the model is made.
        m_clock.setNow(c.now);
        EXPECT_EQ(p.isExpired(), c.expired) << c.now.toString(Qt::ISODate).toStdString();
        // For a switched-on promotion, the live flag and the status have to agree with isExpired()
        // at each of these times.
        EXPECT_EQ(PromotionCardText::isLive(p), !c.expired);
        EXPECT_EQ(PromotionCardText::status(p),
                  c.expired ? PromotionCardText::Status::expired : PromotionCardText::Status::active);
    }
    // Chosen today, it is live today.
    m_clock.setNow(kNow);
    // The expiry is 16 March at 00:00, fourteen hours after kNow.
    EXPECT_TRUE(PromotionCardText::isLive(promotion("today", true, false, PromotionExpiry::expiresAt(kNow.date()))));
    EXPECT_EQ(PromotionCardText::status(promotion("off", false)), PromotionCardText::Status::inactive);
    // Switched off and one second past its end: expiry is decided before the active flag, so the
    // card says expired and not inactive.
    EXPECT_EQ(PromotionCardText::status(promotion("offExpired", false, false, kNow.addSecs(-1))),
              PromotionCardText::Status::expired);
}

// expiresAt() turns a chosen day into an exclusive end, the start of the next day, and
// lastValidDay() turns it back. Both must change together, or a card would show a different day
// from the one picked.
TEST_F(PromotionLogic, TheLastValidDayIsTheDayBeforeAStartOfDay) {
    EXPECT_EQ(PromotionExpiry::expiresAt(QDate(2025, 3, 15)), QDateTime(QDate(2025, 3, 16), QTime(0, 0)));
    // An end at exactly the start of a day leaves nothing of that day, so the day before is the
    // last valid one.
    EXPECT_EQ(PromotionExpiry::lastValidDay(QDateTime(QDate(2025, 3, 16), QTime(0, 0))), QDate(2025, 3, 15));
    // Another program's expiry in the day: valid through that day.
    EXPECT_EQ(PromotionExpiry::lastValidDay(QDateTime(QDate(2025, 3, 16), QTime(18, 0))), QDate(2025, 3, 16));
    // The same instant given in UTC reads in the device's zone.
    EXPECT_EQ(PromotionExpiry::lastValidDay(QDateTime(QDate(2025, 3, 15), QTime(23, 0), Qt::UTC)), QDate(2025, 3, 15));
}

// Where clocks jump from 00:00 to 01:00, the day has no midnight, and an end built from a plain
// QTime(0, 0) would name a local time that does not exist.
TEST_F(PromotionLogic, ADayWhoseMidnightIsSkippedEndsAtItsFirstHour) {
    testing_support::ScopedDeviceZone saoPaulo("America/Sao_Paulo");  // 4 Nov 2018 started at 01:00
    const QDateTime end = PromotionExpiry::expiresAt(QDate(2018, 11, 3));
    EXPECT_EQ(end.date(), QDate(2018, 11, 4));
    // The end falls on the 4th at 01:00, which must count as that day's start. Comparing its time
    // with 00:00 would take it for an hour within the day and answer 4 November.
    EXPECT_EQ(PromotionExpiry::lastValidDay(end), QDate(2018, 11, 3));
}

// The last day is five calendar years on and the day first shown is thirty days on, so 15 March
// gives 14 April. From 29 February 2028 the five years end on 28 February 2033, as 2033 has no
// 29th.
TEST_F(PromotionLogic, TheExpiryPickerRunsFromTodayToFiveYearsOn) {
    const struct {
        QDate today, last, shown;
    } cases[] = {
        {QDate(2025, 3, 15), QDate(2030, 3, 15), QDate(2025, 4, 14)},
        {QDate(2029, 12, 15), QDate(2034, 12, 15), QDate(2030, 1, 14)},
        {QDate(2030, 1, 2), QDate(2035, 1, 2), QDate(2030, 2, 1)},
        {QDate(2028, 2, 29), QDate(2033, 2, 28), QDate(2028, 3, 30)},
    };
    for (const auto& c : cases) {
        const PromotionExpiry::PickerRange range = PromotionExpiry::pickerRange(c.today);
        EXPECT_EQ(range.first, c.today);
        EXPECT_EQ(range.last, c.last);
        EXPECT_EQ(range.shown, c.shown);
    }
}

// build() takes the promotions, whether those not live are shown, and whether smart discounts are
// on. Totals and live counts come from the whole list; only the groups depend on the two flags.
TEST_F(PromotionLogic, TheListCountsGroupsAndHidesWhatIsNotLive) {
    // Three of the six are live: ai-live, manual-live and manual-later. The others are switched
    // off, or in one case active but a day past the end.
    const QList<PromotionModel> all{
        promotion("ai-live", true, true),
        promotion("manual-live", true, false),
        promotion("manual-off", false, false),
        promotion("manual-expired", true, false, kNow.addDays(-1)),
        promotion("ai-off", false, true),
        promotion("manual-later", true, false, kNow.addDays(3)),
    };
    const PromotionListView hidden = PromotionListView::build(all, false, true);
    EXPECT_EQ(hidden.total, 6);
    EXPECT_EQ(hidden.liveCount, 3);
    // Six stored less three live. An expired promotion is hidden just as a switched-off one is.
    EXPECT_EQ(hidden.hiddenCount, 3);
    EXPECT_TRUE(hidden.showInactiveButton);
    EXPECT_EQ(ids(hidden.automatic), QStringList{"ai-live"});
    // Filtering keeps the input order within a group.
    EXPECT_EQ(ids(hidden.manual), (QStringList{"manual-live", "manual-later"}));

    const PromotionListView shown = PromotionListView::build(all, true, true);
    // Nothing is held back now, so the count falls to zero, yet the button has to remain or the
    // user could not return to the short list.
    EXPECT_EQ(shown.hiddenCount, 0);
    EXPECT_TRUE(shown.showInactiveButton) << "it hides them again";
    EXPECT_EQ(ids(shown.automatic), (QStringList{"ai-live", "ai-off"}));
    EXPECT_EQ(ids(shown.manual), (QStringList{"manual-live", "manual-off", "manual-expired", "manual-later"}));

    // Smart discounts off: automatic promotions are in no group but still counted.
    const PromotionListView aiOff = PromotionListView::build(all, true, false);
    EXPECT_TRUE(aiOff.automatic.isEmpty());
    // The live automatic promotion is still one of the three, although no group contains it.
    EXPECT_EQ(aiOff.liveCount, 3);
    EXPECT_EQ(aiOff.total, 6);
    const PromotionListView onlyAi = PromotionListView::build({promotion("ai", true, true)}, false, false);
    // The only promotion is live but automatic while smart discounts are off, so empty groups
    // alone cannot decide whether the screen says there are none.
    EXPECT_TRUE(onlyAi.automatic.isEmpty() && onlyAi.manual.isEmpty());
    EXPECT_FALSE(onlyAi.saysNone()) << "no group, and no \"Aucune promotion\" either";
    EXPECT_EQ(onlyAi.liveCount, 1);

    const PromotionListView none = PromotionListView::build({}, false, true);
    EXPECT_TRUE(none.saysNone());
    // With nothing stored there is nothing to reveal, so the button is absent.
    EXPECT_FALSE(none.showInactiveButton);
    const PromotionListView allHidden =
        PromotionListView::build({promotion("a", false), promotion("b", false), promotion("c", true, false, kNow.addSecs(-1))},
                                 false, true);
    // Here the empty message and the button appear together: no promotion is live, but three can
    // be brought back into view.
    EXPECT_TRUE(allHidden.saysNone());
    EXPECT_EQ(allHidden.hiddenCount, 3);
    EXPECT_TRUE(allHidden.showInactiveButton);
}

TEST_F(PromotionLogic, TheDiscountLabelFollowsTheType) {
    const struct {
        const char* type;
        std::optional<double> percent;
        const char* label;
    } cases[] = {
        {"percent", 15.0, "-15%"},        {"percent", 12.5, "-13%"},      {"percent", 12.4, "-12%"},
        {"conditional", 20.0, "-20%"},    {"code", 10.0, "Code"},         {"percent", std::nullopt, "Conditionnelle"},
        {"conditional", std::nullopt, "Conditionnelle"}, {"bundle", 30.0, "Conditionnelle"},
    };
    for (const auto& c : cases) {
        PromotionModel::Fields f;
        f.type = QString::fromLatin1(c.type);
        f.discountPercent = c.percent;
        EXPECT_EQ(PromotionCardText::discountLabel(PromotionModel(f)), QString::fromUtf8(c.label)) << c.type;
    }
}

// --- The new-promotion form ---

const QList<Map> kServices{{{"name", "Coupe"}, {"price", 150}}, {{"title", "Brushing"}}, {{"price", 10}},
                           {{"name", "Coupe"}, {"price", 200}}};

// Ready to publish as it stands for the percent and conditional types. A code form still needs its
// code, because the title does not replace it. The discount is text, as typed into the field.
PromotionForm filledForm(const char* type) {
    PromotionForm form("s1", kServices);
    form.type = QString::fromLatin1(type);
    form.title = "Printemps";
    form.discount = "15";
    return form;
}

// Each row makes its change to a form that would otherwise publish, so the message can be traced
// to that change. Rows with two mistakes fix the order: the title is checked before the
// percentage, and the percentage before the hours.
TEST_F(PromotionLogic, TheFormsChecksComeInOrderWithTheirMessages) {
    const struct {
        const char* what;
        // Runs on a fresh form for each row, so one row's edit never reaches the next.
        std::function<void(PromotionForm&)> change;
        const char* message;  // empty: published
    } cases[] = {
        {"as filled", [](PromotionForm&) {}, ""},
        {"no title", [](PromotionForm& f) { f.title = "   "; }, "Veuillez saisir un titre pour la promotion."},
        {"code type without a code, title typed", [](PromotionForm& f) { f.type = "code"; },
         "Veuillez saisir un code promo."},
        {"no title and a bad percentage", [](PromotionForm& f) { f.title = ""; f.discount = "0"; },
         "Veuillez saisir un titre pour la promotion."},
        {"comma decimal", [](PromotionForm& f) { f.discount = "12,5"; }, ""},
        {"half a percent", [](PromotionForm& f) { f.discount = "0.5"; }, ""},
        {"a hundred", [](PromotionForm& f) { f.discount = " 100 "; }, ""},
        {"zero", [](PromotionForm& f) { f.discount = "0"; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"negative", [](PromotionForm& f) { f.discount = "-5"; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"above a hundred", [](PromotionForm& f) { f.discount = "101"; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"letters", [](PromotionForm& f) { f.discount = "abc"; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"empty", [](PromotionForm& f) { f.discount = ""; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"not a number", [](PromotionForm& f) { f.discount = "nan"; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"infinite", [](PromotionForm& f) { f.discount = "inf"; }, "Le pourcentage doit être un nombre entre 1 et 100."},
        {"unreadable minimum", [](PromotionForm& f) { f.type = "conditional"; f.minAmount = "deux cents"; },
         "Montant minimum invalide : saisissez un montant positif ou nul, par exemple 200 ou 199,50."},
        {"unreadable minimum of another type", [](PromotionForm& f) { f.minAmount = "deux cents"; }, ""},
        {"end before start", [](PromotionForm& f) { f.type = "conditional"; f.startHour = "14:00"; f.endHour = "12:00"; },
         "L'heure de fin doit être après l'heure de début."},
        {"end equal to start", [](PromotionForm& f) { f.type = "conditional"; f.startHour = "12:00"; f.endHour = "12:00"; },
         "L'heure de fin doit être après l'heure de début."},
        {"an hour in words", [](PromotionForm& f) { f.type = "conditional"; f.startHour = "9h30"; f.endHour = "12:00"; },
         "Heure invalide : saisissez-la au format HH:mm, par exemple 09:30."},
        {"a lone bad hour", [](PromotionForm& f) { f.type = "conditional"; f.endHour = "24:00"; },
         "Heure invalide : saisissez-la au format HH:mm, par exemple 09:30."},
        {"minutes past 59", [](PromotionForm& f) { f.type = "conditional"; f.startHour = "10:60"; },
         "Heure invalide : saisissez-la au format HH:mm, par exemple 09:30."},
        {"bad hours of another type", [](PromotionForm& f) { f.startHour = "9h30"; }, ""},
        {"a bad percentage before bad hours",
         [](PromotionForm& f) { f.type = "conditional"; f.discount = "200"; f.startHour = "9h"; },
         "Le pourcentage doit être un nombre entre 1 et 100."},
    };
    // Accepted percentages lie above 0 and up to 100, with a comma or a point and spaces around.
    // NaN needs care, since comparisons such as below 0 or above 100 are both false for it.
    // Minimum and hours are checked for the conditional type alone, so text left over from another
    // type does not block publishing.
    for (const auto& c : cases) {
        PromotionForm form = filledForm("percent");
        c.change(form);
        const PromotionForm::Outcome outcome = form.publish(kNow);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message)) << c.what;
        // A promotion is present exactly when the outcome is ready, so a caller may dereference it
        // after checking isReady().
        EXPECT_EQ(outcome.promotion.has_value(), outcome.isReady()) << c.what;
    }
}

// Whole maps are compared, so a key that should have been left out fails the test just as a
// missing one does.
TEST_F(PromotionLogic, EachTypeStoresItsOwnKeys) {
    // A percentage for two chosen services, valid through the 20th.
    PromotionForm percent = filledForm("percent");
    percent.description = "  Pour le printemps  ";
    percent.discount = "12,5";
    // Leaves the all-services choice so that the names toggled next are stored. They are kept in
    // the order chosen: Brushing comes first although the salon lists Coupe first.
    percent.chooseAllServices(false);
    percent.toggleService("Brushing");
    percent.toggleService("Coupe");
    percent.expiryDay = QDate(2025, 3, 20);
    percent.minAmount = "300";  // typed under another type: not stored
    // Like the minimum, this day belongs to the conditional type and is absent from the stored
    // map.
    percent.toggleDay("lundi");
    // The creation time is the moment handed to publish(), which lets the maps be compared
    // exactly.
    const Timestamp created = Timestamp::fromDateTime(kNow);
    EXPECT_EQ(percent.publish(kNow).promotion->toMap(),
              (Map{{"salonId", "s1"},
                   {"title", "Printemps"},
                   {"description", "Pour le printemps"},
                   {"type", "percent"},
                   {"discountPercent", 12.5},
                   {"applicableServiceNames", Array{"Brushing", "Coupe"}},
                   {"expiresAt", Timestamp::fromDateTime(QDateTime(QDate(2025, 3, 21), QTime(0, 0)))},
                   {"isActive", true},
                   {"createdAt", created},
                   {"isAiGenerated", false}}));

    // A conditional offer: minimum, days in the order chosen, hours as stored times.
    PromotionForm conditional = filledForm("conditional");
    conditional.discount = "20";
    conditional.minAmount = " 199,5 ";
    conditional.toggleDay("vendredi");
    conditional.toggleDay("lundi");
    // Stored with two digits for the hour, as 09:30.
    conditional.startHour = "9:30";
    conditional.endHour = " 12:00 ";
    // With all services selected and no expiry day, neither key is written, whereas an empty
    // description is stored as an empty string.
    EXPECT_EQ(conditional.publish(kNow).promotion->toMap(),
              (Map{{"salonId", "s1"},
                   {"title", "Printemps"},
                   {"description", ""},
                   {"type", "conditional"},
                   {"discountPercent", 20.0},
                   {"isActive", true},
                   {"createdAt", created},
                   {"isAiGenerated", false},
                   {"minAmount", 199.5},
                   {"validDays", Array{"vendredi", "lundi"}},
                   {"validHoursStart", "09:30"},
                   {"validHoursEnd", "12:00"}}));

    // A code: trimmed and upper-cased as title and code, no services even when some were chosen.
    PromotionForm code = filledForm("code");
    code.code = "  bienvenue20 ";
    code.discount = "10";
    code.chooseAllServices(false);
    code.toggleService("Coupe");
    // The typed title "Printemps" is replaced by the code.
    EXPECT_EQ(code.publish(kNow).promotion->toMap(),
              (Map{{"salonId", "s1"},
                   {"title", "BIENVENUE20"},
                   {"description", ""},
                   {"type", "code"},
                   {"discountPercent", 10.0},
                   {"promoCode", "BIENVENUE20"},
                   {"isActive", true},
                   {"createdAt", created},
                   {"isAiGenerated", false}}));
}

TEST_F(PromotionLogic, ServicesAndDaysAreChosenByNameAndKey) {
    PromotionForm form = filledForm("conditional");
    // The name is taken first, then the title, then an empty string. Entries without a name and
    // repeated names stay in, so the list lines up with the services it was built from.
    EXPECT_EQ(form.serviceNames(), (QStringList{"Coupe", "Brushing", "", "Coupe"}));

    form.chooseAllServices(false);
    EXPECT_FALSE(form.publish(kNow).promotion->applicableServiceNames()) << "nothing chosen: every service";
    // A second toggle of the same name removes it, which leaves Brushing alone.
    form.toggleService("Coupe");
    form.toggleService("Brushing");
    form.toggleService("Coupe");
    EXPECT_EQ(form.publish(kNow).promotion->applicableServiceNames(), QStringList{"Brushing"});
    form.chooseAllServices(true);
    // Going back to all services clears the earlier picks instead of keeping them for later.
    EXPECT_TRUE(form.selectedServices.isEmpty());
    EXPECT_FALSE(form.publish(kNow).promotion->applicableServiceNames());

    // The stored days are the opening hours' keys whatever the interface language.
    AppLocalizations::setCurrent(AppLocalizationsDelegate::load("en"));
    form.toggleDay("samedi");
    form.toggleDay("mardi");
    form.toggleDay("samedi");
    form.toggleDay("dimanche");
    // Saturday was toggled on and off again, and the remaining two keep the order in which they
    // were chosen.
    EXPECT_EQ(form.publish(kNow).promotion->validDays(), (QStringList{"mardi", "dimanche"}));
    // The current language is shared by the whole process, so it is reset here before another test
    // can see English. The checks above are EXPECTs, which continue after a failure and so still
    // reach this line.
    AppLocalizations::setCurrent(nullptr);
    form.selectedDays.clear();
    form.startHour = "08:00";
    const PromotionModel alone = *form.publish(kNow).promotion;
    // An empty selection is stored as no value at all, not as an empty list.
    EXPECT_FALSE(alone.validDays());
    // The end-after-start check needs both hours, so one on its own passes.
    EXPECT_EQ(alone.validHoursStart(), "08:00");
    EXPECT_FALSE(alone.validHoursEnd()) << "a single hour is stored alone";
}

}  // namespace
