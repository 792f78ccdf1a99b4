// The promotions section through the shell, on the embedded store: the counters, groups and
// cards, creating, switching and deleting a promotion, and the loyalty, smart-discount and
// review-reward settings with their dialogs.

#include "app/ui/promotions/promotions_screen.h"

#include "app/ui/section_world.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/collapsible_card.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/promotions/loyalty_dialog.h"
#include "app/ui/promotions/promotion_dialog.h"
#include "app/ui/promotions/slider_row.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"

#include "support/value_printer.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Runs the real screen in a shell window over the embedded store. Tests write documents or click
// widgets, wait for the screen to catch up, then read both the labels and the stored data.
class PromotionsScreenTest : public SectionWorld<PromotionsScreen> {
protected:
    // The clock stands at 10 March 2026, 10:00 UTC, and the dates in the tests are chosen around
    // it. The functions client is installed here, before a test opens the screen that may call it.
    PromotionsScreenTest() {
        clock.setNow(utcTime(2026, 3, 10, 10));
        functions::Functions::setInstance(&functionsClient);
        functionsBackend.registerHandler(QStringLiteral("syncAiPromosNow"),
                                         [this](const Map&, const functions::CallContext&) -> QCoro::Task<Map> {
                                             // The count is all the tests need: it shows whether
                                             // switching smart discounts on reached the server
                                             // function, and how often.
                                             ++syncCalls;
                                             co_return Map{};
                                         });
    }
    // The client is a member of this fixture, so the global pointer is cleared before the member
    // is destroyed and cannot outlive it.
    ~PromotionsScreenTest() override { functions::Functions::setInstance(nullptr); }

    // Writes an active, manual 10% promotion with no end, then lays the extra keys over it. The id
    // is also the title, which is how the helpers below find its card.
    void putPromotion(const QString& id, Map extra) {
        Map data{{"salonId", "s1"},          {"title", id},         {"description", ""},
                 {"type", "percent"},        {"discountPercent", 10.0}, {"isActive", true},
                 {"isAiGenerated", false},   {"createdAt", utc(2026, 3, 1)}};
        // Replaces a default of the same name or adds a new key, so a test states only what
        // differs.
        for (auto& [k, v] : extra) data[k] = v;
        put("promotions/" + id, data);
    }

    PromotionsScreen* openPromotions() {
        openSection(ShellSection::promotions);
        // The screen pointer may still be null and the data area hidden while the first load runs,
        // so both are waited for.
        waitUntil([&] { return screen && screen->findChild<QWidget*>("promotionsData")->isVisible(); });
        return screen;
    }

    // Cards in a collapsed group may remain in the widget tree, so visibility decides: these are
    // the cards a user could see.
    QList<QWidget*> cards() const {
        QList<QWidget*> out;
        for (QWidget* card : screen->findChildren<QWidget*>(QStringLiteral("promotionCard")))
            if (card->isVisible()) out << card;
        return out;
    }
    QStringList titles() const {
        QStringList out;
        for (QWidget* card : cards()) out << card->findChild<QLabel*>("promotionTitle")->text();
        return out;
    }
    // Null when no visible card has that title, which includes a promotion hidden as inactive.
    QWidget* card(const QString& title) const {
        for (QWidget* c : cards())
            if (c->findChild<QLabel*>("promotionTitle")->text() == title) return c;
        return nullptr;
    }
    // Looks the card up again at each call, so a test does not hold on to a widget that a change
    // in the store may have replaced. Null means either no such card or no such child.
    template <class W = QWidget>
    W* inCard(const QString& title, const char* name) const {
        QWidget* c = card(title);
        return c ? c->findChild<W*>(QLatin1String(name)) : nullptr;
    }
    // Null once no dialog is open, which is what the tests wait for after saving. The cast is
    // needed because the lookup takes a non-const window and this helper is const.
    QWidget* dialogCard() const {
        DialogOverlay* overlay = DialogOverlay::topmost(const_cast<QMainWindow*>(&window));
        return overlay ? overlay->card() : nullptr;
    }
    template <class W = QWidget>
    W* inDialog(const char* name) const {
        QWidget* c = dialogCard();
        return c ? c->findChild<W*>(QLatin1String(name)) : nullptr;
    }
    void answer(const char* button) { click(inDialog<QPushButton>(button)); }
    // Empty while no message is up, so it can be polled with contains() until one appears.
    QString floating() const {
        FloatingMessage* message = FloatingMessage::current(const_cast<QMainWindow*>(&window));
        return message ? message->text() : QString();
    }
    // Reads the stored document and not the screen, so it shows what was really written.
    Map salonMap(const char* key) { return get("salons/s1").at(QLatin1String(key)).toMap(); }
    // The settings card's switch, clicked.
    void flip(const char* cardName) {
        auto* c = find(cardName);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(c, nullptr);
        click(c->findChild<ToggleSwitch*>("settingSwitch"));
    }
    // The logical state alone. drawnAt() checks separately that the thumb has been drawn to match.
    bool switchOn(const char* cardName) const { return find(cardName)->findChild<ToggleSwitch*>("settingSwitch")->isChecked(); }
    // Where the card's switch draws its thumb once it has slid: 0 off, 1 on.
    double drawnAt(const char* cardName) {
        auto* toggle = find(cardName)->findChild<ToggleSwitch*>("settingSwitch");
        // Gives the sliding animation time to finish; read at once, the thumb could be part of the
        // way.
        QTest::qWait(200);
        return toggle->thumbPosition();
    }

    // Declared before the client, which is built on it, so it is also destroyed after it.
    functions::EmbeddedBackend functionsBackend;
    functions::Functions functionsClient{functionsBackend};
    int syncCalls = 0;
};

TEST_F(PromotionsScreenTest, ASalonWithoutPromotionsShowsZeroesAndItsSettings) {
    openSalon();
    ASSERT_NE(openPromotions(), nullptr);
    EXPECT_EQ(text("promotionsTitle"), "Offres & Promotions");
    EXPECT_EQ(find("activeCounter")->findChild<QLabel*>("statValue")->text(), "0");
    EXPECT_EQ(find("totalCounter")->findChild<QLabel*>("statValue")->text(), "0");
    EXPECT_TRUE(shown("noPromotions"));
    // There is nothing inactive to reveal.
    EXPECT_FALSE(shown("showInactiveButton"));
    for (const char* name : {"loyaltyCard", "aiPromoCard", "reviewCard"}) EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(find("loyaltyCard")->findChild<QLabel*>("settingState")->text(), "Vos clients gagnent des points");
    EXPECT_TRUE(switchOn("loyaltyCard"));
    EXPECT_EQ(drawnAt("loyaltyCard"), 1.0) << "the switch shows the stored value";
    // The salon document has no smart-discount key in this case, and a missing key reads as off.
    EXPECT_FALSE(switchOn("aiPromoCard"));
    // The button for a setting's details stays hidden while that setting is off.
    EXPECT_FALSE(find("aiPromoCard")->findChild<QWidget*>("settingConfigure")->isVisible());
}

TEST_F(PromotionsScreenTest, CountsGroupsAndCardsFollowTheStoredPromotions) {
    // The flag must be on for the automatic group to appear, and the currency decides the sign
    // printed after the minimum amount.
    openSalon({{"aiPromosEnabled", true}, {"currency", "EUR"}});
    putPromotion("Anniversaire", {{"isAiGenerated", true}, {"createdAt", utc(2026, 3, 5)}});
    putPromotion("BIENVENUE", {{"type", "code"},
                               {"promoCode", "bienvenue"},
                               {"minAmount", 49.5},
                               {"description", "Première visite"},
                               // Valid through the 20th: stored as the 21st at 00:00, device time.
                               {"expiresAt", firestore::Timestamp::fromDateTime(QDateTime(QDate(2026, 3, 21), QTime(0, 0)))},
                               {"createdAt", utc(2026, 3, 4)}});
    putPromotion("Pause", {{"isActive", false}, {"discountPercent", 12.5}, {"createdAt", utc(2026, 3, 3)}});
    putPromotion("Hiver", {{"expiresAt", utc(2026, 2, 1)}, {"createdAt", utc(2026, 3, 2)}});
    openPromotions();

    // Of the four, Pause is switched off and Hiver ended on 1 February, which leaves two active.
    EXPECT_EQ(find("activeCounter")->findChild<QLabel*>("statValue")->text(), "2");
    EXPECT_EQ(find("totalCounter")->findChild<QLabel*>("statValue")->text(), "4");
    EXPECT_EQ(titles(), (QStringList{"Anniversaire", "BIENVENUE"}));
    EXPECT_EQ(find<QPushButton>("showInactiveButton")->text(), "Voir inactives (2)");
    EXPECT_EQ(find("promotionGroup_ai")->findChild<QLabel*>("groupCount")->text(), "1");

    QWidget* code = card("BIENVENUE");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->findChild<QLabel*>("promotionDiscount")->text(), "Code");
    // Stored in lower case and shown in capitals.
    EXPECT_EQ(code->findChild<QLabel*>("promotionCode")->text(), "BIENVENUE");
    // Amounts are printed with two decimals, so 49.5 becomes 49.50.
    EXPECT_EQ(code->findChild<QLabel*>("promotionMinAmount")->text(), QString::fromUtf8("Min 49.50 €"));
    EXPECT_EQ(code->findChild<QLabel*>("promotionExpiry")->text(), "Exp. 20/03");
    EXPECT_EQ(code->findChild<QLabel*>("promotionStatus")->text(), "Active");

    click(find("showInactiveButton"));
    // The revealed cards join the manual group after its live one, and the automatic group stays
    // first.
    EXPECT_EQ(titles(), (QStringList{"Anniversaire", "BIENVENUE", "Pause", "Hiver"}));
    EXPECT_EQ(find<QPushButton>("showInactiveButton")->text(), "Masquer inactives");
    EXPECT_EQ(inCard<QLabel>("Pause", "promotionStatus")->text(), "Inactive");
    // 12.5 rounds up to 13.
    EXPECT_EQ(inCard<QLabel>("Pause", "promotionDiscount")->text(), "-13%");
    EXPECT_FALSE(inCard<ToggleSwitch>("Pause", "promotionSwitch")->isChecked());
    EXPECT_EQ(inCard<QLabel>("Hiver", "promotionStatus")->text(), QString::fromUtf8("Expirée"));
    EXPECT_EQ(inCard<QLabel>("Hiver", "promotionExpiry")->text(), QString::fromUtf8("Expirée"));
    EXPECT_EQ(inCard("Hiver", "promotionSwitch"), nullptr) << "an expired promotion has no switch";
    // Finding this button proves that the card is there, so the null above means a missing switch
    // and not a missing card.
    EXPECT_NE(inCard("Hiver", "promotionDelete"), nullptr);

    // A collapsed group keeps its header and stays collapsed through a change of the list.
    auto* manual = find<CollapsibleCard>("promotionGroup_manual");
    click(manual->findChild<QWidget*>("collapsibleHeader"));
    EXPECT_EQ(titles(), QStringList{"Anniversaire"});
    putPromotion("Printemps", {{"createdAt", utc(2026, 3, 9)}});
    // The new card lands in a collapsed group and cannot be seen, so the counter is what tells
    // that the change has arrived.
    ASSERT_TRUE(waitUntil([&] { return find("activeCounter")->findChild<QLabel*>("statValue")->text() == "3"; }));
    EXPECT_EQ(titles(), QStringList{"Anniversaire"});
    // BIENVENUE, Pause, Hiver and Printemps: the inactive ones are still being shown, so they
    // count here too.
    EXPECT_EQ(find("promotionGroup_manual")->findChild<QLabel*>("groupCount")->text(), "4");

    // Smart discounts off: the automatic group goes, its promotion still counts.
    update("salons/s1", {{"aiPromosEnabled", false}});
    ASSERT_TRUE(waitUntil([&] { return find("promotionGroup_ai") == nullptr; }));
    // All five stored promotions, including the automatic one that no longer has a group.
    EXPECT_EQ(find("totalCounter")->findChild<QLabel*>("statValue")->text(), "5");
}

// One dialog is taken through two refusals, a failed write and a success, which also checks that
// no step loses what was typed before it.
TEST_F(PromotionsScreenTest, CreatesAPromotionThroughTheDialog) {
    openSalon({{"services", Array{Map{{"name", "Coupe"}}, Map{{"name", "Brushing"}}}}});
    openPromotions();
    click(find("createPromotionButton"));
    ASSERT_NE(inDialog("promotionDialog"), nullptr);

    // The minimum, days and hours used below belong to this type.
    click(inDialog("typeChip_conditional"));
    type(inDialog<QLineEdit>("promotionTitleField"), "Matinées");
    // The title is valid, so the check goes on to the percentage and reports that.
    type(inDialog<QLineEdit>("promotionDiscountField"), "abc");
    click(inDialog("publishPromotionButton"));
    EXPECT_EQ(inDialog<QLabel>("formError")->text(),
              QString::fromUtf8("Le pourcentage doit être un nombre entre 1 et 100."));

    type(inDialog<QLineEdit>("promotionDiscountField"), "12,5");
    type(inDialog<QLineEdit>("promotionMinAmountField"), "200");
    // Friday is clicked before Monday on purpose: the stored array keeps the order of the clicks.
    click(inDialog("dayChip_vendredi"));
    click(inDialog("dayChip_lundi"));
    type(inDialog<QLineEdit>("promotionStartField"), "9h30");
    type(inDialog<QLineEdit>("promotionEndField"), "12:00");
    click(inDialog("publishPromotionButton"));
    EXPECT_EQ(inDialog<QLabel>("formError")->text(),
              QString::fromUtf8("Heure invalide : saisissez-la au format HH:mm, par exemple 09:30."));
    type(inDialog<QLineEdit>("promotionStartField"), "09:30");
    click(inDialog("specificServicesChip"));
    // The service chips share one object name, so the right one is found by its text.
    for (QWidget* chip : inDialog("promotionDialog")->findChildren<Chip*>("serviceChip"))
        if (static_cast<Chip*>(chip)->text() == "Brushing") click(chip);

    // The expiry picker: today is the first day offered.
    click(inDialog("promotionExpiryButton"));
    auto* calendar = inDialog<QCalendarWidget>("datePickerCalendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 3, 10));
    EXPECT_EQ(calendar->maximumDate(), QDate(2031, 3, 10));
    // Thirty days after 10 March.
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 4, 9)) << "a month ahead";
    // The calendar's own signal stands in for a click on a day cell. Events are drained afterwards
    // so that the dialog has taken the date before its button is read.
    emit calendar->clicked(QDate(2026, 3, 10));
    drainEvents();
    // The button shows the last valid day, although the stored end will be the following midnight.
    EXPECT_EQ(inDialog<QPushButton>("promotionExpiryButton")->text(), "Expire le 10/03/2026");

    // A failed write keeps the dialog as typed and says why.
    backend().failNext("promotions", "unavailable");
    click(inDialog("publishPromotionButton"));
    // The button becomes usable again when the write has ended, which makes it the sign that the
    // failure has been handled.
    ASSERT_TRUE(waitUntil([&] { return inDialog<QPushButton>("publishPromotionButton")->isEnabled(); }));
    EXPECT_TRUE(inDialog<QLabel>("formError")->text().contains("unavailable"));
    EXPECT_EQ(inDialog<QLineEdit>("promotionDiscountField")->text(), "12,5");
    // The failed attempt must not leave a card behind.
    EXPECT_TRUE(titles().isEmpty());

    // The failure was set for one write, so the same form goes through unchanged on the second
    // try.
    click(inDialog("publishPromotionButton"));
    // Closing the dialog and showing the card are separate effects of the write, so both are
    // awaited before the store is read.
    ASSERT_TRUE(waitUntil([&] { return dialogCard() == nullptr && titles() == QStringList{QString::fromUtf8("Matinées")}; }));
    const auto stored = runTask(db->collection("promotions").get()).docs();
    // Exactly one document: the failed try stored nothing and the retry did not double it.
    ASSERT_EQ(stored.size(), 1u);
    const Map doc = stored.front().data();
    EXPECT_EQ(doc.at("discountPercent"), Value(12.5));
    // The typed text "200" is stored as a floating-point number.
    EXPECT_EQ(doc.at("minAmount"), Value(200.0));
    EXPECT_EQ(doc.at("validDays"), Value(Array{"vendredi", "lundi"}));
    EXPECT_EQ(doc.at("validHoursStart"), Value("09:30"));
    EXPECT_EQ(doc.at("applicableServiceNames"), Value(Array{"Brushing"}));
    // Chosen to end today, it is live all day.
    EXPECT_EQ(doc.at("expiresAt"), Value(firestore::Timestamp::fromDateTime(QDateTime(QDate(2026, 3, 11), QTime(0, 0)))));
    EXPECT_EQ(inCard<QLabel>(QString::fromUtf8("Matinées"), "promotionStatus")->text(), "Active");
}

// The dialog's body can be taller than the window, so an error raised by the publish button could
// appear where the user is not looking. The dialog must scroll to it.
TEST_F(PromotionsScreenTest, ARefusedPublishBringsItsReasonIntoView) {
    // Set before the dialog opens, so that it is laid out for this small window.
    window.resize(1024, 700);
    openSalon({{"services", Array{Map{{"name", "Coupe"}}, Map{{"name", "Brushing"}}}}});
    openPromotions();
    click(find("createPromotionButton"));
    // This type and the specific services add rows, which makes the body long enough to scroll.
    click(inDialog("typeChip_conditional"));
    click(inDialog("specificServicesChip"));
    auto* scroll = inDialog<QScrollArea>("dialogScroll");
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // Without real scrolling room the final check would pass even if nothing moved.
    ASSERT_GT(bar->maximum(), 200) << "the body scrolls at this size";
    bar->setValue(bar->maximum());
    drainEvents();

    click(inDialog("publishPromotionButton"));  // no title
    QWidget* box = inDialog("promotionErrorBox");
    ASSERT_TRUE(box->isVisible());
    // The box is mapped into the viewport's coordinates and must lie wholly inside, so a box cut
    // off at an edge fails as well.
    const QRect seen(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(seen)) << "the box at " << seen.top() << " in a viewport of "
                                                          << scroll->viewport()->height();
}

// Covers the failed write, the successful switch and both answers to the delete confirmation,
// checking the store each time as well as the cards.
TEST_F(PromotionsScreenTest, SwitchesOffAndDeletesAPromotion) {
    openSalon();
    putPromotion("Printemps", {});
    putPromotion("Automne", {{"createdAt", utc(2026, 2, 1)}});
    openPromotions();

    // A failed switch says so, and the switch shows the stored value again.
    backend().failNext("promotions/Printemps", "permission-denied");
    click(inCard("Printemps", "promotionSwitch"));
    ASSERT_TRUE(waitUntil([&] { return floating().contains("permission-denied"); }));
    // The switch is looked up again on each poll, and must return to on because the store still
    // says so.
    ASSERT_TRUE(waitUntil([&] { return inCard<ToggleSwitch>("Printemps", "promotionSwitch")->isChecked(); }));
    EXPECT_EQ(get("promotions/Printemps").at("isActive"), Value(true));

    click(inCard("Printemps", "promotionSwitch"));
    // Once switched off it is no longer live, so its card leaves the default list while the
    // document remains.
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList{"Automne"}; }));
    EXPECT_EQ(get("promotions/Printemps").at("isActive"), Value(false));
    EXPECT_EQ(find<QPushButton>("showInactiveButton")->text(), "Voir inactives (1)");

    // Cancelling the confirmation keeps the promotion.
    click(inCard("Automne", "promotionDelete"));
    // The lookup is asserted first, since the next line would dereference null if no confirmation
    // had opened.
    ASSERT_NE(inDialog<QLabel>("confirmTitle"), nullptr);
    EXPECT_EQ(inDialog<QLabel>("confirmTitle")->text(), "Supprimer cette promotion ?");
    answer("confirmCancelButton");
    EXPECT_FALSE(get("promotions/Automne").empty());
    click(inCard("Automne", "promotionDelete"));
    answer("confirmAcceptButton");
    ASSERT_TRUE(waitUntil([&] { return titles().isEmpty(); }));
    // A deleted document reads as an empty map, which is why the check after cancelling asks for a
    // map that is not empty.
    EXPECT_TRUE(get("promotions/Automne").empty());
    // Printemps is still stored but switched off, so the empty message appears when no live
    // promotion is left.
    EXPECT_TRUE(shown("noPromotions"));
}

// The salon's flag and the generated promotions are written as one batch, so they cannot disagree.
// Switching on asks first and then calls the server function; switching off does neither.
TEST_F(PromotionsScreenTest, TheSmartSwitchAsksThenSwitchesTheFlagAndTheGeneratedPromotionsTogether) {
    openSalon();
    putPromotion("Anniversaire", {{"isAiGenerated", true}, {"isActive", false}});
    openPromotions();

    flip("aiPromoCard");
    ASSERT_NE(inDialog<QPushButton>("confirmAcceptButton"), nullptr);
    EXPECT_EQ(inDialog<QPushButton>("confirmAcceptButton")->text(), "Activer");
    answer("confirmCancelButton");
    EXPECT_FALSE(switchOn("aiPromoCard")) << "called off: nothing written";
    // The key must be absent, not merely false, which proves that cancelling wrote nothing.
    EXPECT_FALSE(get("salons/s1").count("aiPromosEnabled"));

    // A failed batch changes neither and says so.
    backend().failNext("salons/s1", "unavailable");
    flip("aiPromoCard");
    answer("confirmAcceptButton");
    // The failure is set on the salon document alone, yet the promotion must stay unchanged too,
    // as the checks below confirm.
    ASSERT_TRUE(waitUntil([&] { return floating().contains("unavailable"); }));
    EXPECT_FALSE(switchOn("aiPromoCard"));
    EXPECT_FALSE(get("salons/s1").count("aiPromosEnabled"));
    EXPECT_EQ(get("promotions/Anniversaire").at("isActive"), Value(false));
    // The function is called only after a batch that succeeded.
    EXPECT_EQ(syncCalls, 0);

    flip("aiPromoCard");
    answer("confirmAcceptButton");
    // The card needs both writes to appear: the flag brings the automatic group and the active
    // field makes the promotion live.
    ASSERT_TRUE(waitUntil([&] { return titles() == QStringList{"Anniversaire"}; }));
    EXPECT_EQ(get("salons/s1").at("aiPromosEnabled"), Value(true));
    EXPECT_EQ(get("promotions/Anniversaire").at("isActive"), Value(true));
    // The call may finish later than the screen's update, so the count is waited for.
    EXPECT_TRUE(waitUntil([&] { return syncCalls == 1; }));

    // Off asks nothing.
    flip("aiPromoCard");
    ASSERT_TRUE(waitUntil([&] { return !switchOn("aiPromoCard"); }));
    // Read as soon as the switch shows off. This holds without another wait because the promotion
    // changes in the same batch as the flag.
    EXPECT_EQ(get("promotions/Anniversaire").at("isActive"), Value(false));
    EXPECT_EQ(get("salons/s1").at("aiPromosEnabled"), Value(false));
}

TEST_F(PromotionsScreenTest, TheLoyaltyDialogSavesWholeWeeksAndKeepsOtherKeys) {
    // The stored values do not fit the sliders: 25% is past the end at 20, and 30 days is not a
    // whole number of weeks. The extra key checks that saving keeps what the dialog does not know.
    openSalon({{"rewardPointsEnabled", false},
               {"loyaltyConfig", Map{{"cashbackPercent", 25}, {"expirationDays", 30}, {"tier", "gold"}}}});
    openPromotions();
    flip("loyaltyCard");
    ASSERT_TRUE(waitUntil([&] { return get("salons/s1").at("rewardPointsEnabled") == Value(true); }));
    // The details button appears only once the setting is on.
    ASSERT_TRUE(waitUntil([&] { return find("loyaltyCard")->findChild<QWidget*>("settingConfigure")->isVisible(); }));

    click(find("loyaltyCard")->findChild<QWidget*>("settingConfigure"));
    auto* dialog = inDialog<LoyaltyDialog>("loyaltyDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<SliderRow*>("cashbackRow")->findChild<QLabel*>("sliderValue")->text(), "25%");
    // The slider stops at its maximum while the label gives the stored value, so opening the
    // dialog does not alter the figure.
    EXPECT_EQ(dialog->findChild<SliderRow*>("cashbackRow")->slider()->value(), 20) << "drawn at the end";
    // Thirty days are four weeks of seven and two days over.
    EXPECT_EQ(dialog->findChild<SliderRow*>("lifetimeRow")->findChild<QLabel*>("sliderValue")->text(),
              QString::fromUtf8("4 sem · 2 j"));

    // Saved untouched, nothing stored changes; a failure keeps the dialog.
    backend().failNext("salons/s1", "unavailable");
    answer("saveLoyaltyButton");
    // The label is checked for null first because the lookup gives nothing when no dialog is open.
    ASSERT_TRUE(waitUntil([&] { return inDialog<QLabel>("formError") && inDialog<QLabel>("formError")->isVisible(); }));
    answer("saveLoyaltyButton");
    ASSERT_TRUE(waitUntil([&] { return dialogCard() == nullptr; }));
    // 25 and 30 survive, not 20 and 28: a slider's own position is written only after it has been
    // moved. The never-expire key is added with its default.
    EXPECT_EQ(salonMap("loyaltyConfig"),
              (Map{{"cashbackPercent", 25}, {"expirationDays", 30}, {"pointsNeverExpire", false}, {"tier", "gold"}}));
    EXPECT_EQ(floating(), QString::fromUtf8("Réglages enregistrés"));

    // A move snaps the lifetime to whole weeks.
    click(find("loyaltyCard")->findChild<QWidget*>("settingConfigure"));
    // The slider counts days. 33 lies between 28 and 35 and is nearer to 35, so five weeks are
    // stored.
    inDialog<SliderRow>("lifetimeRow")->slider()->setValue(33);
    answer("saveLoyaltyButton");
    ASSERT_TRUE(waitUntil([&] { return dialogCard() == nullptr; }));
    EXPECT_EQ(salonMap("loyaltyConfig").at("expirationDays"), Value(35));
}

// Switching on without a usable link opens the dialog instead of writing, and saving a valid form
// there also turns the reward on.
TEST_F(PromotionsScreenTest, TheReviewRewardNeedsAnHttpsLinkToGoOn) {
    // A link made of spaces counts as none, and the extra key has to survive each save.
    openSalon({{"googleReviewReward", Map{{"enabled", false}, {"discountPercent", 15}, {"googleMapsUrl", "  "}, {"v", 2}}}});
    openPromotions();
    flip("reviewCard");
    ASSERT_NE(inDialog("reviewRewardDialog"), nullptr) << "no link: the dialog asks for it";
    EXPECT_FALSE(switchOn("reviewCard"));
    EXPECT_EQ(inDialog<QLineEdit>("reviewDiscountField")->text(), "15");

    // The refusals below are met one at a time, in the same open dialog: no link, a link that is
    // not https, then a percentage that is not whole.
    type(inDialog<QLineEdit>("reviewLinkField"), "");
    answer("saveReviewButton");
    EXPECT_EQ(inDialog<QLabel>("formError")->text(), "Le lien Google Maps est requis pour activer.");
    type(inDialog<QLineEdit>("reviewLinkField"), "http://maps.app.goo.gl/x");
    answer("saveReviewButton");
    EXPECT_TRUE(inDialog<QLabel>("formError")->text().startsWith("Le lien doit être une adresse https"));
    // The surrounding spaces are trimmed before the link is checked and stored.
    type(inDialog<QLineEdit>("reviewLinkField"), " https://maps.app.goo.gl/x ");
    type(inDialog<QLineEdit>("reviewDiscountField"), "12.5");
    answer("saveReviewButton");
    EXPECT_EQ(inDialog<QLabel>("formError")->text(), "Saisissez un pourcentage entier, par exemple 10.");
    // A whole number above the range is not refused but brought down to 100, as the stored map
    // shows.
    type(inDialog<QLineEdit>("reviewDiscountField"), "250");
    answer("saveReviewButton");
    ASSERT_TRUE(waitUntil([&] { return dialogCard() == nullptr; }));
    EXPECT_EQ(salonMap("googleReviewReward"),
              (Map{{"enabled", true}, {"discountPercent", 100}, {"googleMapsUrl", "https://maps.app.goo.gl/x"}, {"v", 2}}));
    // The switch follows the stored flag, so it turns on only after the save has come back.
    ASSERT_TRUE(waitUntil([&] { return switchOn("reviewCard"); }));

    // Off writes the stored map with the flag alone changed.
    flip("reviewCard");
    ASSERT_TRUE(waitUntil([&] { return salonMap("googleReviewReward").at("enabled") == Value(false); }));
    // The key the dialog never shows is still there, so the map was not rebuilt from known fields.
    EXPECT_EQ(salonMap("googleReviewReward").at("v"), Value(2));
}

}  // namespace
