/*
 * Drives the services and packs screen through real clicks and key events, against a salon held by
 * the test backend. The fixture stores the team and the salon, builds the screen in the window and
 * offers helpers to find cards, tabs and the topmost dialog. A test then acts on the widgets and
 * reads the result in two places: the stored salon, and the screen once the live data has come
 * back. Those arrive at different moments, so writes and their effects are awaited with
 * eventually() rather than read at once.
 */
#include "app/ui/services/services_packs_screen.h"

#include "app/core/models/service_entry.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/elided_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/toggle_switch.h"
#include "app/ui/services/pack_dialog.h"
#include "app/ui/services/service_dialog.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/ink_runs.h"

#include "support/value_printer.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace dashboard_testing;

namespace {

// A full entry, with a key the screen does not know and a description that one test leaves
// untouched, so that an edit dropping either shows up in a whole-map comparison.
const Map kCoupe{{"name", "Coupe"},          {"price", 150},         {"duration", 45},
                 {"category", "Coiffure"},   {"description", "Shampooing compris"},
                 {"assignedMembers", Array{"Sara"}}, {"mobileKey", 7}};
const Map kManucure{{"name", "Manucure"}, {"price", 99.5}, {"duration", 40}, {"category", "Ongles"}};
const Map kTresses{{"name", "Tresses"}, {"price", 200.0}, {"category", "Personnalisé"}, {"visibleTo", Array{"u1"}}};
// The original price is the sum of the two services, 150 + 99.5 = 249.5. Changing either price
// above breaks that relation and the amounts the pack test expects.
const Map kDuo{{"name", "Duo"}, {"services", Array{"Coupe", "Manucure"}}, {"price", 220.0}, {"originalPrice", 249.5}};

// Builds on the shared world, which provides the window, container and backend. Tests call open()
// first, apart from the one in which reading the salon fails.
class ServicesPacksScreenTest : public DashboardWorld {
protected:
    // The data is stored before the screen is built. Nora is given no services, which the screen
    // treats as performing them all, while Sara has two by name.
    void open(Array services = {kCoupe, kManucure, kTresses}, Array packs = {kDuo}) {
        putMember("m1", "Nora", {});
        putMember("m2", "Sara", {"Coupe", "Manucure"});
        openSalon({{"services", std::move(services)}, {"servicePacks", std::move(packs)}});
        keep(ownerTeamProvider);
        // Waits until both members have arrived. The screen would otherwise start with an
        // incomplete team, and member choices found by position could be missing.
        dataWhen(ownerTeamProvider, [](const auto& team) { return team.size() == 2; });
        screen = new ServicesPacksScreen(container);
        window.setCentralWidget(screen);
        drainEvents();
    }
    // Reads the stored salon and not the screen, so a test can tell what was written from what is
    // displayed.
    QList<Map> storedServices() {
        const Map salon = get("salons/s1");
        QList<Map> out;
        for (const Value& v : salon.at("services").toArray()) out << v.toMap();
        return out;
    }
    Array storedPacks() { return get("salons/s1").at("servicePacks").toArray(); }
    // Serves the event loop until done() holds (the live salon brings each write back).
    template <class F>
    bool eventually(F done) {
        // Gives up after three seconds and returns false, so the result has to be checked by the
        // caller.
        return QTest::qWaitFor(done, 3000);
    }
    // Visibility is judged relative to the screen, which leaves out cards on a tab page that is
    // not current or that were hidden by a filter.
    QList<QWidget*> cards(const char* name) const {
        QList<QWidget*> shown;
        for (QWidget* card : screen->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (card->isVisibleTo(screen)) shown << card;
        return shown;
    }
    QStringList cardTitles(const char* card, const char* title) const {
        QStringList titles;
        // The label is read without a check, so a card of this kind must contain a label with the
        // given name.
        for (QWidget* c : cards(card)) titles << c->findChild<QLabel*>(QString::fromLatin1(title))->text();
        return titles;
    }
    QWidget* card(const char* name, const char* titleName, const QString& title) const {
        // Returns the first match, so titles need to be unique within a test. With no match the
        // result is null, which tests also use to wait for a card to appear or go.
        for (QWidget* c : cards(name))
            if (c->findChild<QLabel*>(QString::fromLatin1(titleName))->text() == title) return c;
        return nullptr;
    }
    void click(QWidget* widget) {
        // The assertion ends only this helper, not the test that called it. The failure is
        // recorded and the test goes on with its next line.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drainEvents();
    }
    template <class Body>
    Body* dialog() {
        // Looks only in the topmost overlay. While an alert lies over the service dialog, asking
        // for the service dialog gives null.
        DialogOverlay* overlay = DialogOverlay::topmost(&window);
        return overlay ? overlay->card()->findChild<Body*>() : nullptr;
    }
    bool dialogOpen() { return DialogOverlay::topmost(&window) != nullptr; }
    void type(QLineEdit* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        // The old text is deleted with a key press, as a user would, so the field goes through its
        // editing path and not through a call to setText.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        // Key by key with its text, accents included (keyClicks takes ASCII only).
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void answerTopmost(const char* button) {
        // Meant for a confirmation or alert opened over the screen or over another dialog. The
        // button is found by object name, so the language of its text does not matter.
        DialogOverlay* overlay = DialogOverlay::topmost(&window);
        ASSERT_NE(overlay, nullptr);
        click(overlay->card()->findChild<QPushButton*>(QString::fromLatin1(button)));
    }
    void selectTab(int tab) {
        auto* tabs = screen->findChild<QTabBar*>("servicesPacksTabs");
        click(tabs);  // focus, then the tab itself
        // The click goes to the middle of the tab's own rectangle, because the centre of the whole
        // bar may belong to another tab.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        drainEvents();
    }

    ServicesPacksScreen* screen = nullptr;
};

TEST_F(ServicesPacksScreenTest, ShowsTheServicesByCategoryWithClientOnlyOnesApart) {
    open();
    // The tab counts all three services, while the list under it shows two: Tresses is for one
    // client and has its own chip.
    EXPECT_EQ(screen->findChild<QTabBar*>("servicesPacksTabs")->tabText(0), "Services (3)");
    EXPECT_EQ(screen->findChild<QTabBar*>("servicesPacksTabs")->tabText(1), "Packs (1)");
    EXPECT_EQ(cardTitles("serviceCard", "serviceName"), (QStringList{"Coupe", "Manucure"}));
    QStringList chips;
    // The chips are found by the start of their object name, whichever category they stand for.
    // Hidden ones are skipped, so the expected list is what the owner can click.
    for (QAbstractButton* chip : screen->findChildren<QAbstractButton*>(QRegularExpression("^chip")))
        if (chip->isVisibleTo(screen)) chips << chip->text();
    EXPECT_EQ(chips, (QStringList{"Tous", "Coiffure", "Ongles", "Personnalisé"}));

    click(screen->findChild<QAbstractButton*>("chipCustom"));
    EXPECT_EQ(cardTitles("serviceCard", "serviceName"), QStringList{"Tresses"});
    QWidget* coupe = nullptr;
    // The card is looked up after this click, because Coupe is not among the cards shown under the
    // client-only chip.
    click(screen->findChild<QAbstractButton*>("chipAll"));
    coupe = card("serviceCard", "serviceName", "Coupe");
    ASSERT_NE(coupe, nullptr);
    EXPECT_EQ(coupe->findChild<QLabel*>("servicePrice")->text(), "150 MAD");
    EXPECT_EQ(coupe->findChild<QLabel*>("serviceDuration")->text(), "45 min");
    EXPECT_EQ(coupe->findChild<QLabel*>("memberChip")->text(), QString::fromUtf8("👤 Sara"));
}

TEST_F(ServicesPacksScreenTest, AddsEditsAndDeletesAServiceThroughTheSection) {
    open();
    // Add.
    click(screen->findChild<QPushButton*>("addButton"));
    auto* add = dialog<ServiceDialog>();
    ASSERT_NE(add, nullptr);
    // The duration, category and payment mode are left alone, so the entry stored at the end also
    // proves the defaults of the dialog.
    type(add->findChild<QLineEdit*>("serviceNameField"), "Brushing");
    type(add->findChild<QLineEdit*>("servicePriceField"), "abc");
    click(add->findChild<QPushButton*>("saveServiceButton"));
    EXPECT_TRUE(dialogOpen()) << "an unreadable price keeps the dialog";
    EXPECT_EQ(add->findChild<QLabel*>("formError")->text(), QString::fromUtf8(
        "Prix invalide : saisissez un montant, par exemple 120 ou 12,50."));
    // The same dialog is used again after the refusal: its name is kept, and only the price has to
    // be corrected.
    type(add->findChild<QLineEdit*>("servicePriceField"), "120,50");
    click(add->findChildren<QAbstractButton*>("memberChoice").at(1));  // Sara
    click(add->findChild<QPushButton*>("saveServiceButton"));
    // Waiting for the write comes first and must succeed, since the next line reads the last
    // entry. The closing of the dialog and the new card follow on their own and are awaited
    // separately.
    ASSERT_TRUE(eventually([&] { return storedServices().size() == 4; }));
    EXPECT_EQ(storedServices().last(), (Map{{"name", "Brushing"},
                                            {"price", 120.5},
                                            {"duration", 30},
                                            {"category", "Coiffure"},
                                            {"assignedMembers", Array{"Sara"}},
                                            {"paymentMode", "none"}}));
    EXPECT_TRUE(eventually([&] { return !dialogOpen(); }));
    EXPECT_TRUE(eventually([&] { return card("serviceCard", "serviceName", "Brushing") != nullptr; }));

    // Edit: only the typed key changes, the others (description, unknown keys) stay.
    click(card("serviceCard", "serviceName", "Coupe")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->findChild<QLineEdit*>("servicePriceField")->text(), "150");
    type(edit->findChild<QLineEdit*>("serviceDurationField"), "50");
    click(edit->findChild<QPushButton*>("saveServiceButton"));
    // The edited service must stay at position 0, as the change is written into its own place in
    // the list.
    ASSERT_TRUE(eventually([&] { return storedServices().at(0).at("duration") == Value(50); }));
    Map expected = kCoupe;
    expected["duration"] = 50;
    EXPECT_EQ(storedServices().at(0), expected);

    // Delete, after the confirmation.
    click(card("serviceCard", "serviceName", "Brushing")->findChild<QToolButton*>("deleteService"));
    // The click on delete only opens the question. Nothing is removed until this answer.
    answerTopmost("confirmAcceptButton");
    ASSERT_TRUE(eventually([&] { return storedServices().size() == 3; }));
    EXPECT_TRUE(eventually([&] { return card("serviceCard", "serviceName", "Brushing") == nullptr; }));
}

TEST_F(ServicesPacksScreenTest, AnUntouchedEditSavesNothingThatChanges) {
    open();
    // The whole salon is compared, so a save that rewrites a pack, rounds the price or adds a
    // default to another service fails too.
    const Map before = get("salons/s1");
    click(card("serviceCard", "serviceName", "Manucure")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->findChild<QLineEdit*>("servicePriceField")->text(), "99.5") << "shown exactly";
    click(edit->findChild<QPushButton*>("saveServiceButton"));
    // The dialog closes even though there is nothing to change, so an untouched save counts as a
    // success.
    ASSERT_TRUE(eventually([&] { return !dialogOpen(); }));
    EXPECT_EQ(get("salons/s1"), before);
}

TEST_F(ServicesPacksScreenTest, AServiceInAPackIsNotDeletedAndTheDialogStaysOpen) {
    open();
    click(card("serviceCard", "serviceName", "Coupe")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    // Coupe belongs to the pack Duo, so this click must lead to an alert and not to the usual
    // confirmation.
    click(edit->findChild<QPushButton*>("deleteServiceButton"));
    DialogOverlay* alert = DialogOverlay::topmost(&window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->card()->findChild<QLabel*>("confirmText")->text(),
              QString::fromUtf8("Ce service fait partie du pack \"Duo\". Supprimez d'abord le pack."));
    answerTopmost("alertOkButton");
    // Comparing the pointer shows that it is the same dialog and not one opened again, so what was
    // typed in it would still be there.
    EXPECT_EQ(dialog<ServiceDialog>(), edit) << "the service dialog stays";
    // An enabled button shows that the refused deletion has ended and can be tried again after the
    // pack is gone.
    EXPECT_TRUE(edit->findChild<QPushButton*>("deleteServiceButton")->isEnabled());
    EXPECT_EQ(storedServices().size(), 3);
}

TEST_F(ServicesPacksScreenTest, AddsEditsAndDeletesAPackThroughTheSection) {
    open();
    selectTab(ServicesPacksScreen::packsTab);
    ASSERT_EQ(screen->currentTab(), ServicesPacksScreen::packsTab);
    // There is a single add button for the screen, and its text and action follow the current tab.
    EXPECT_EQ(screen->findChild<QPushButton*>("addButton")->text(), "Ajouter un pack");
    EXPECT_EQ(cardTitles("packCard", "packName"), QStringList{"Duo"});
    QWidget* duo = card("packCard", "packName", "Duo");
    // (249.5 - 220) / 249.5 is about 11.8 percent, shown rounded to 12.
    EXPECT_EQ(duo->findChild<QLabel*>("packDiscount")->text(), "-12%");

    // Add.
    click(screen->findChild<QPushButton*>("addButton"));
    auto* add = dialog<PackDialog>();
    ASSERT_NE(add, nullptr);
    type(add->findChild<QLineEdit*>("packNameField"), "Soin complet");
    // Neither a service nor a price has been given yet. The message is about the service, so that
    // rule is reported before the price.
    click(add->findChild<QPushButton*>("savePackButton"));
    EXPECT_EQ(add->findChild<QLabel*>("formError")->text(), QString::fromUtf8("Sélectionnez au moins un service"));
    for (QAbstractButton* chip : add->findChildren<QAbstractButton*>("packServiceChoice"))
        if (chip->text() == "Manucure" || chip->text() == "Tresses") click(chip);
    // Manucure and Tresses add up to 99.5 + 200 = 299.5. The label rounds this to 300, but the
    // entry stored below must keep 299.5.
    EXPECT_EQ(add->findChild<QLabel*>("packOriginalPrice")->text(), "Prix original : 300 MAD");
    type(add->findChild<QLineEdit*>("packPriceField"), "250,5");
    click(add->findChild<QPushButton*>("savePackButton"));
    ASSERT_TRUE(eventually([&] { return storedPacks().size() == 2; }));
    // The description was left empty and is stored as an empty text, so a new pack has the key
    // either way.
    EXPECT_EQ(storedPacks().at(1), Value(Map{{"name", "Soin complet"},
                                             {"description", ""},
                                             {"services", Array{"Manucure", "Tresses"}},
                                             {"price", 250.5},
                                             {"originalPrice", 299.5}}));
    EXPECT_TRUE(eventually([&] { return card("packCard", "packName", "Soin complet") != nullptr; }));

    // Edit.
    click(card("packCard", "packName", "Duo")->findChild<QToolButton*>("editPack"));
    auto* edit = dialog<PackDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->findChild<QLineEdit*>("packPriceField")->text(), "220");
    type(edit->findChild<QLineEdit*>("packNameField"), "Duo beauté");
    click(edit->findChild<QPushButton*>("savePackButton"));
    ASSERT_TRUE(eventually([&] { return storedPacks().at(0).toMap().at("name") == Value("Duo beauté"); }));
    // Only the name differs from the original pack. The price was shown as 220 and not touched, so
    // 220.0 must stay.
    Map renamed = kDuo;
    renamed["name"] = "Duo beauté";
    EXPECT_EQ(storedPacks().at(0), Value(renamed));

    // Delete.
    ASSERT_TRUE(eventually([&] { return card("packCard", "packName", "Duo beauté") != nullptr; }));
    // The wait above matters here: until the live salon has brought the new name back, no card
    // carries it, card() returns null and the search inside it would fail.
    click(card("packCard", "packName", "Duo beauté")->findChild<QToolButton*>("deletePack"));
    answerTopmost("confirmAcceptButton");
    ASSERT_TRUE(eventually([&] { return storedPacks().size() == 1; }));
    // Checking the name as well as the size proves that the right one of the two packs was
    // removed.
    EXPECT_EQ(storedPacks().at(0).toMap().at("name"), Value("Soin complet"));
}

TEST_F(ServicesPacksScreenTest, ThePriorityTabMovesMembersAndStoresTheirNames) {
    open();
    selectTab(ServicesPacksScreen::priorityTab);
    // The button offers a service again, so the pack wording belongs to the packs tab alone.
    EXPECT_EQ(screen->findChild<QPushButton*>("addButton")->text(), "Ajouter un service");
    // Nora has no services assigned: she performs them all.
    EXPECT_EQ(cardTitles("priorityCard", "priorityService"), (QStringList{"Coupe", "Manucure", "Tresses"}));
    QWidget* coupe = card("priorityCard", "priorityService", "Coupe");
    QStringList ranked;
    for (QLabel* label : coupe->findChildren<QLabel*>("priorityMember")) ranked << label->text();
    // Coupe has no stored priority yet, so this is the starting order, in which Nora takes part
    // through her empty list of services.
    EXPECT_EQ(ranked, (QStringList{"Nora", "Sara"}));
    const auto buttons = coupe->findChildren<QToolButton*>("moveDown");
    // Both rows have the button and the last one merely hides it. A search by name therefore finds
    // two, and visibility has to be checked apart.
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_FALSE(buttons.at(1)->isVisibleTo(coupe)) << "the last row has no down button";
    click(buttons.at(0));
    // The key is absent from the fixture, so its mere presence shows that the move was written.
    ASSERT_TRUE(eventually([&] { return storedServices().at(0).contains("memberPriority"); }));
    // The ranking is stored as member names, not as the ids m1 and m2, and in full, even though
    // only one row was moved.
    EXPECT_EQ(storedServices().at(0).at("memberPriority"), Value(Array{"Sara", "Nora"}));
    // The card is looked up again on every try, because the one found earlier may have been
    // replaced when the stored change came back. The null check covers a moment without the card.
    EXPECT_TRUE(eventually([&] {
        QWidget* card0 = card("priorityCard", "priorityService", "Coupe");
        return card0 && card0->findChildren<QLabel*>("priorityMember").at(0)->text() == "Sara";
    }));
}

// Whether w lies across the width of the scrolling area around it (a list never scrolls sideways).
bool acrossItsArea(QWidget* w) {
    // The search starts at the parent, so it finds the area that contains w even if w can scroll
    // itself.
    QWidget* area = w->parentWidget();
    while (area && !qobject_cast<QScrollArea*>(area)) area = area->parentWidget();
    // Without a scrolling area there is nothing to measure against, and the answer is no, so a
    // widget placed elsewhere cannot pass by accident.
    if (!area) return false;
    QWidget* viewport = static_cast<QScrollArea*>(area)->viewport();
    // Only the horizontal position counts. In a viewport 500 wide, a button 40 wide passes with
    // its left edge at 460 and fails at 461; one below the visible part of the list still passes.
    const int left = w->mapTo(viewport, QPoint(0, 0)).x();
    return w->isVisible() && left >= 0 && left + w->width() <= viewport->width();
}

TEST_F(ServicesPacksScreenTest, LongNamesAreCutSoThatEveryButtonStaysInView) {
    // 200 characters, as words and as one unbroken word.
    const QString words = QString("Soin complet du visage à l'huile d'argan ").repeated(5).left(200);
    // Without a space there is no place to wrap, so this name would push the buttons out unless it
    // is cut. The other one tests the case where wrapping is possible.
    const QString unbroken(200, QLatin1Char('W'));
    Array services{kCoupe};
    // The long text is also used as category and member, so the labels and chips showing those are
    // put to the same test as the name.
    for (const QString& name : {words, unbroken})
        services.push_back(Map{{"name", name}, {"category", name}, {"duration", 90}, {"price", 300},
                               {"assignedMembers", Array{name}}, {"isComplex", true}});
    // The size is set before the screen is built, so the cards are laid out for this width from
    // the start.
    window.resize(1024, 700);
    open(services, {Map{{"name", words}, {"services", Array{"Coupe", words, unbroken}}, {"price", 300.0},
                        {"originalPrice", 450.0}}});

    const QList<QWidget*> serviceCards = cards("serviceCard");
    ASSERT_EQ(serviceCards.size(), 3);
    for (QWidget* c : serviceCards) {
        auto* name = c->findChild<ElidedLabel*>("serviceName");
        for (const char* button : {"editService", "deleteService"})
            EXPECT_TRUE(acrossItsArea(c->findChild<QToolButton*>(button))) << name->fullText().left(20).toStdString();
    }
    // Position 0 is the ordinary Coupe, so position 1 is the name made of words.
    auto* cut = serviceCards.at(1)->findChild<ElidedLabel*>("serviceName");
    EXPECT_EQ(cut->fullText(), words);
    EXPECT_TRUE(cut->text().endsWith(QChar(0x2026))) << "cut with an ellipsis";
    EXPECT_EQ(cut->toolTip(), words) << "and whole in the tooltip";

    selectTab(ServicesPacksScreen::packsTab);
    for (QWidget* c : cards("packCard"))
        for (const char* button : {"editPack", "deletePack"})
            EXPECT_TRUE(acrossItsArea(c->findChild<QToolButton*>(button))) << button;

    // The packs tab is current, so this opens the pack dialog, where the long service names appear
    // as choices.
    click(screen->findChild<QPushButton*>("addButton"));
    auto* add = dialog<PackDialog>();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(acrossItsArea(add->findChild<QPushButton*>("savePackButton")));
    for (QAbstractButton* chip : add->findChildren<QAbstractButton*>("packServiceChoice"))
        EXPECT_TRUE(acrossItsArea(chip)) << chip->text().left(20).toStdString();
    // Closed without saving, so that the clicks on the tabs below reach the screen and not the
    // dialog over it.
    DialogOverlay::closeTopmost(&window);
    drainEvents();

    selectTab(ServicesPacksScreen::priorityTab);
    const QList<QWidget*> rankings = cards("priorityCard");
    ASSERT_EQ(rankings.size(), 3);
    for (QWidget* c : rankings) {
        EXPECT_TRUE(acrossItsArea(c->findChild<QLabel*>("memberCount")));
        // The last member's button exists but is hidden. It has no place to check, and
        // acrossItsArea would reject it.
        for (QToolButton* move : c->findChildren<QToolButton*>("moveDown")) {
            if (move->isVisibleTo(c)) {
                EXPECT_TRUE(acrossItsArea(move));
            }
        }
    }
}

TEST_F(ServicesPacksScreenTest, OptionStepsAreEditedInTheServiceDialog) {
    open();
    click(card("serviceCard", "serviceName", "Manucure")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    // Manucure has no options, so switching them on adds a first step, which the next line expects
    // to find.
    click(edit->findChild<ToggleSwitch*>("optionsSwitch"));
    ASSERT_EQ(edit->findChildren<QWidget*>("stepBox").size(), 1);
    type(edit->findChild<QLineEdit*>("stepNameField"), "Forme");
    click(edit->findChild<QPushButton*>("addChoiceButton"));
    type(edit->findChild<QLineEdit*>("choiceNameField"), "Amande");
    // A modifier may carry a sign: +20 is stored as the whole number 20. The duration modifier is
    // left alone and must be stored as 0.
    type(edit->findChild<QLineEdit*>("priceModifierField"), "+20");
    click(edit->findChild<QPushButton*>("saveServiceButton"));
    ASSERT_TRUE(eventually([&] { return storedServices().at(1).contains("options"); }));
    const Map step = storedServices().at(1).at("options").toArray().at(0).toMap();
    EXPECT_EQ(step.at("id"), Value("step1"));
    EXPECT_EQ(step.at("label"), Value("Forme"));
    const Map choice = step.at("choices").toArray().at(0).toMap();
    EXPECT_EQ(choice.at("label"), Value("Amande"));
    EXPECT_EQ(choice.at("priceModifier"), Value(20));
    EXPECT_EQ(choice.at("durationModifier"), Value(0));
    EXPECT_EQ(storedServices().at(1).at("isComplex"), Value(true));
}

TEST_F(ServicesPacksScreenTest, ADesignAddedFromTheMobileAppWhileTheDialogIsOpenIsKept) {
    // Makes a gallery with the given number of designs, numbered from 1. gallery(2) is gallery(1)
    // with one more item at the end, just as if a design had been added.
    const auto gallery = [](int designs) {
        Array items;
        for (int i = 1; i <= designs; ++i) items.push_back(Map{{"url", QString("https://img.example/%1.jpg").arg(i)}});
        return Map{{"isGallery", true}, {"label", "Designs"}, {"galleryItems", items}};
    };
    const auto nails = [&](int designs) {
        return Map{{"name", "Manucure"}, {"category", "Ongles"}, {"isComplex", true},
                   {"options", Array{Map{{"id", "step1"}, {"label", "Forme"}, {"choices", Array{gallery(designs)}}}}}};
    };
    open({kCoupe, nails(1)});
    click(card("serviceCard", "serviceName", "Manucure")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    // Writes to the backend past the dialog, which was opened with one design. From here on the
    // dialog's copy and the stored entry differ.
    update("salons/s1", {{"services", Array{kCoupe, nails(2)}}});  // from the mobile app
    drainEvents();
    type(edit->findChild<QLineEdit*>("stepNameField"), "Forme des ongles");
    click(edit->findChild<QPushButton*>("saveServiceButton"));

    ASSERT_TRUE(eventually([&] { return !dialogOpen(); }));
    // The result has to join both sides: two designs from the stored entry and the new label from
    // the dialog. Storing the dialog's own copy of the step would lose the second design.
    Map expected = nails(2);
    expected["options"] =
        Array{Map{{"id", "step1"}, {"label", "Forme des ongles"}, {"choices", Array{gallery(2)}}}};
    EXPECT_EQ(storedServices().at(1), expected);
}

TEST_F(ServicesPacksScreenTest, TheAddStepButtonKeepsItsPlusBesideItsLabelInArabic) {
    // The button is measured in pixels, so the real theme has to be in place. The language and
    // direction are set before the screen is built, so that it is created with them.
    applyTheme(*qApp);
    AppLocalizations::setCurrent(AppLocalizationsDelegate::load("ar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    open();
    click(card("serviceCard", "serviceName", "Manucure")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    click(edit->findChild<ToggleSwitch*>("optionsSwitch"));
    auto* addStep = edit->findChild<QPushButton*>("addStepButton");
    // The runs are used as first and last columns of drawn content, from left to right. At least
    // two are needed to tell the plus from the label.
    const auto runs = ui_testing::inkRuns(addStep);
    ASSERT_GE(runs.size(), 2u);
    // The "+" and the label together in the middle, the "+" on the reading side (the right).
    EXPECT_NEAR(runs.front().first, addStep->width() - 1 - runs.back().second, 4);
    // The last run is the rightmost. A width of at most 18 fits a plus sign but not a word, so the
    // plus stands where an Arabic reader begins.
    EXPECT_LE(runs.back().second - runs.back().first + 1, 18) << "the plus opens the row";
    // Language, direction and style sheet belong to the whole application, so they are put back
    // for the tests that run afterwards.
    AppLocalizations::setCurrent(nullptr);
    QApplication::setLayoutDirection(Qt::LeftToRight);
    qApp->setStyleSheet(QString());
}

TEST_F(ServicesPacksScreenTest, AFailedWriteKeepsTheDialogAndWhatWasTyped) {
    open();
    click(card("serviceCard", "serviceName", "Coupe")->findChild<QToolButton*>("editService"));
    auto* edit = dialog<ServiceDialog>();
    ASSERT_NE(edit, nullptr);
    type(edit->findChild<QLineEdit*>("servicePriceField"), "175");
    // Set just before the save, so the refused access hits this write and not the reading that
    // opened the screen.
    backend().failNext("salons/s1", "permission-denied");
    click(edit->findChild<QPushButton*>("saveServiceButton"));
    // The error text is the sign that the failed write has been handled. Checking the dialog
    // earlier would prove nothing, as it is open during the write as well.
    ASSERT_TRUE(eventually([&] { return !edit->findChild<QLabel*>("formError")->text().isEmpty(); }));
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(edit->findChild<QLineEdit*>("servicePriceField")->text(), "175");
    // The button has to be usable again, so that the owner can retry with the price still in its
    // field.
    EXPECT_TRUE(edit->findChild<QPushButton*>("saveServiceButton")->isEnabled());
    EXPECT_EQ(storedServices().at(0), kCoupe);
}

TEST_F(ServicesPacksScreenTest, EmptyListsSayTheyAreEmpty) {
    open({}, {});
    // The tabs are checked one after the other, because the empty message of services or packs
    // belongs to its own tab and the priority tab has a label of its own.
    EXPECT_TRUE(screen->findChild<QWidget*>("noServices")->isVisibleTo(screen));
    EXPECT_EQ(screen->findChild<QWidget*>("noServices")->findChild<QLabel*>("emptyText")->text(),
              QString::fromUtf8("Aucun service configuré."));
    EXPECT_TRUE(cards("serviceCard").isEmpty());
    selectTab(ServicesPacksScreen::packsTab);
    EXPECT_EQ(screen->findChild<QWidget*>("noPacks")->findChild<QLabel*>("emptyText")->text(), "Aucun pack");
    selectTab(ServicesPacksScreen::priorityTab);
    // With no service there is nothing to rank, so this tab repeats the message of the services
    // tab.
    EXPECT_EQ(screen->findChild<QLabel*>("priorityMessage")->text(), QString::fromUtf8("Aucun service configuré."));
}

TEST_F(ServicesPacksScreenTest, ASalonThatCannotBeReadShowsTheErrorView) {
    putSalon();
    // The failure is prepared before signing in, so it is in place when the salons are first read.
    // open() is not used, as it goes on to wait for data and to store a complete salon.
    backend().failNext("salons", "permission-denied");
    signIn();
    screen = new ServicesPacksScreen(container);
    window.setCentralWidget(screen);
    ASSERT_TRUE(eventually([&] {
        auto* pages = screen->findChild<QStackedWidget*>();
        // An error view that merely exists is not enough. It must be the page currently shown in
        // the stack.
        return qobject_cast<ErrorView*>(pages->currentWidget()) != nullptr;
    }));
    // Only the start is compared, which leaves the wording of the error itself free to change.
    EXPECT_TRUE(screen->findChild<ErrorView*>()->message().startsWith("Erreur: "));
}

}  // namespace
