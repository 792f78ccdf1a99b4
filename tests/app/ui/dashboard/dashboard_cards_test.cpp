// The dashboard's set-up and task cards, on their screen: their lines from the live lists, the
// sections they lead to, dismissing a set-up task, and the collapsed state kept in the
// preferences.

#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/owner_tasks_providers.h"
#include "app/core/services/app_localizations.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/dashboard/owner_setup_card.h"
#include "app/ui/dashboard/owner_tasks_card.h"
#include "dashboard_world.h"

#include <QLabel>
#include <QToolButton>

using namespace dashboard_testing;
using firestore::Array;
using firestore::Map;

namespace {

// A missing label gives a null string, so an expectation on a non-empty text fails instead of
// dereferencing a null pointer.
QString textOf(QWidget* root, const QString& name) {
    auto* label = root->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Each test fills the store through the put helpers, opens the salon, builds a card on a real
// dashboard screen, then waits for the live lists to reach it before checking its lines.
class DashboardCardsTest : public DashboardWorld {
protected:
    // The card as the dashboard shows it.
    template <class Card>
    Card* makeCard() {
        // Each call builds a whole new screen, so a test asking for both cards gets them from two
        // separate screens of the same size and place. Clicks are sent straight to a widget, so
        // one screen covering the other does not matter.
        auto* screen = new DashboardScreen(container, central());
        screen->setGeometry(0, 0, 1000, 700);
        screen->show();
        return screen->findChild<Card*>();
    }
    // Climbs the parents starting from the card itself; the result is null when no dashboard
    // screen is among them.
    static DashboardScreen* screenOf(QWidget* card) {
        QWidget* w = card;
        while (w && !qobject_cast<DashboardScreen*>(w)) w = w->parentWidget();
        return qobject_cast<DashboardScreen*>(w);
    }
    void putConversation(const QString& id, int unread) {
        put("conversations/" + id, {{"ownerId", "s1"}, {"unreadByOwner", unread}, {"lastMessageAt", utc(2026, 1, 14)}});
    }
    // The id doubles as the product's name. A quantity of 1 with a minimum of 2 counts as low
    // stock, 5 with the same minimum does not.
    void putStock(const QString& id, int quantity, int minimum) {
        put("inventory/" + id, {{"salonId", "s1"}, {"name", id}, {"quantity", quantity}, {"minQuantity", minimum}});
    }
    // Object names in tile order, so one comparison checks both which lines are shown and their
    // order.
    static QStringList lines(const DashboardListCard* card) {
        QStringList names;
        for (const DashboardTile* tile : card->tiles()) names << tile->objectName();
        return names;
    }
    // Clicks the line and returns the section it asked the shell for, then clears the request.
    std::optional<int> sectionOf(DashboardTile* tile) {
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, tile->height() / 2));
        const std::optional<int> asked = container.read(desktopNavProvider);
        // Without this reset a dead line could pass on its neighbour's request: the first two
        // set-up lines both lead to section 9, so the second would read 9 even if its click did
        // nothing.
        container.set(desktopNavProvider, std::nullopt);
        return asked;
    }
};

// No salon is opened and no data is put, so neither list has a line. isHidden() looks at the
// card's own flag, which a hidden parent would not set.
TEST_F(DashboardCardsTest, WithoutTasksTheCardsTakeNoSpace) {
    auto* setup = makeCard<OwnerSetupCard>();
    auto* tasks = makeCard<OwnerTasksCard>();
    drainEvents();
    EXPECT_TRUE(setup->isHidden());
    EXPECT_TRUE(tasks->isHidden());
}

TEST_F(DashboardCardsTest, SetUpLinesFollowTheListAndLeadToTheirSections) {
    // Two images keep the photos task in the list; a third one, added at the end, completes it.
    openSalon({{"images", Array{"a.jpg", "b.jpg"}}});
    auto* card = makeCard<OwnerSetupCard>();
    const QStringList all{"setupTile-googleReview", "setupTile-firstPromo", "setupTile-firstProduct",
                          "setupTile-firstPack",    "setupTile-salonImages", "setupTile-team",
                          "setupTile-smartPromotions"};
    waitUntil([&] { return lines(card) == all; });
    // Repeats the awaited condition so that a timeout prints the lines found, and stops the test
    // before the tiles are indexed.
    ASSERT_EQ(lines(card), all);
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(card->title(), "Configurer votre salon");
    EXPECT_EQ(card->countText(), "7");
    EXPECT_EQ(textOf(card->tiles()[3], "tileTitle"), "Créer votre premier pack");
    EXPECT_EQ(textOf(card->tiles()[3], "tileDescription"), "Regroupez des prestations à prix réduit");

    // Same order as the names above: the pack line at index 3 leads to section 4, the photos line
    // at index 4 to section 3.
    const int sections[] = {9, 9, 10, 4, 3, 5, 9};
    for (int i = 0; i < all.size(); ++i) EXPECT_EQ(sectionOf(card->tiles()[i]), sections[i]) << all[i].toStdString();
    // Every key leads somewhere, the ones not listed here included.
    EXPECT_EQ(OwnerSetupCard::meta(SetupTaskKey::loyalty).section, ShellSection::promotions);
    EXPECT_EQ(OwnerSetupCard::meta(SetupTaskKey::classifyEmployees).section, ShellSection::services);

    // The list follows the salon: a third image takes the photos line away.
    update("salons/s1", {{"images", Array{"a.jpg", "b.jpg", "c.jpg"}}});
    waitUntil([&] { return card->countText() == "6"; });
    EXPECT_FALSE(lines(card).contains("setupTile-salonImages"));
}

TEST_F(DashboardCardsTest, DismissingASetUpTaskHidesItForGoodOnceTheSalonUpdates) {
    openSalon();
    auto* card = makeCard<OwnerSetupCard>();
    waitUntil([&] { return lines(card).contains("setupTile-salonImages"); });
    DashboardTile* images = card->findChild<DashboardTile*>("setupTile-salonImages");
    ASSERT_NE(images, nullptr);
    auto* dismissButton = images->findChild<QToolButton*>("dismissButton");
    EXPECT_EQ(dismissButton->toolTip(), "Masquer");
    QTest::mouseClick(dismissButton, Qt::LeftButton);
    EXPECT_EQ(container.read(desktopNavProvider), std::nullopt);  // the close button is not the line
    // The line leaves only after events have run, so its absence is awaited and not read right
    // after the click.
    waitUntil([&] { return !lines(card).contains("setupTile-salonImages"); });
    EXPECT_FALSE(lines(card).contains("setupTile-salonImages"));
    EXPECT_EQ(get("salons/s1").at("dismissedSetupTasks"), firestore::Value(Array{"salonImages"}));

    // Still fewer than three photos, and still hidden after the salon changes again.
    update("salons/s1", {{"name", "Salon Nour 2"}});
    // Nothing should change here, so there is no condition to wait for; running the events gives
    // the line its chance to come back.
    drainEvents(10);
    EXPECT_FALSE(lines(card).contains("setupTile-salonImages"));
}

TEST_F(DashboardCardsTest, TaskLinesCarryTheirCountsAndLeadToTheirSections) {
    // The two conversations make one line whose count is their sum, 1 + 2 = 3 unread messages.
    putConversation("u1_s1", 1);
    putConversation("u2_s1", 2);
    putStock("gel", 1, 2);
    openSalon();
    auto* card = makeCard<OwnerTasksCard>();
    waitUntil([&] { return lines(card).size() == 2; });
    ASSERT_EQ(lines(card), (QStringList{"taskTile-messages", "taskTile-lowStock"}));
    EXPECT_EQ(card->title(), "Tâches à faire");
    EXPECT_EQ(card->countText(), "2");  // tasks, not the sum of their counts
    EXPECT_EQ(textOf(card->tiles()[0], "tileTitle"), "3 message(s) non lu(s)");
    EXPECT_EQ(textOf(card->tiles()[1], "tileTitle"), "1 produit(s) en stock faible");
    EXPECT_EQ(card->tiles()[0]->findChild<QToolButton*>(), nullptr);  // tasks cannot be dismissed
    EXPECT_EQ(sectionOf(card->tiles()[0]), 11);
    EXPECT_EQ(sectionOf(card->tiles()[1]), 8);

    // 5 is above the minimum of 2, so the stock line goes and the message line stays.
    update("inventory/gel", {{"quantity", 5}});
    waitUntil([&] { return lines(card).size() == 1; });
    EXPECT_EQ(lines(card), QStringList{"taskTile-messages"});
    EXPECT_EQ(card->countText(), "1");

    // Kinds this test's data does not produce; their titles and sections are read straight from
    // the static meta(), without a card.
    const struct {
        OwnerTaskType type;
        const char* title;
        int section;
    } kinds[] = {
        {OwnerTaskType::pendingOrders, "4 commande(s) à confirmer", 10},
        {OwnerTaskType::ordersToDeliver, "4 commande(s) à livrer", 10},
        {OwnerTaskType::pendingRewards, "4 avis Google à valider", 9},
    };
    for (const auto& k : kinds) {
        const DashboardTileMeta meta = OwnerTasksCard::meta(OwnerTask(k.type, 4, 2));
        EXPECT_EQ(meta.title, k.title);
        EXPECT_EQ(sectionNumber(meta.section), k.section);
    }
}

TEST_F(DashboardCardsTest, TranslatedTitlesCarryTheCountToo) {
    AppLocalizations::setCurrent(AppLocalizationsDelegate::load("en"));
    putConversation("u1_s1", 3);
    openSalon();
    auto* card = makeCard<OwnerTasksCard>();
    waitUntil([&] { return !card->tiles().isEmpty(); });
    EXPECT_EQ(card->title(), "To do");
    ASSERT_EQ(card->tiles().size(), 1);
    EXPECT_EQ(textOf(card->tiles()[0], "tileTitle"), "3 unread message(s)");
    EXPECT_EQ(textOf(card->tiles()[0], "tileDescription"), "Client messages and custom requests");
    // The current localization is shared by the whole process, so it is cleared for the tests that
    // expect French titles.
    AppLocalizations::setCurrent(nullptr);
}

TEST_F(DashboardCardsTest, CollapsingIsRememberedPerCard) {
    putConversation("u1_s1", 1);
    openSalon();
    auto* setup = makeCard<OwnerSetupCard>();
    auto* tasks = makeCard<OwnerTasksCard>();
    // Both lists must have arrived, since the tiles are indexed below.
    waitUntil([&] { return !tasks->tiles().isEmpty() && !setup->tiles().isEmpty(); });
    // Nothing stored: both expanded.
    EXPECT_FALSE(setup->isCollapsed());
    EXPECT_FALSE(tasks->isCollapsed());
    EXPECT_TRUE(tasks->tiles()[0]->isVisible());

    QTest::mouseClick(tasks->header(), Qt::LeftButton);
    EXPECT_TRUE(tasks->isCollapsed());
    EXPECT_FALSE(tasks->tiles()[0]->isVisible());
    EXPECT_EQ(preferences.getBool("ownerTasksCollapsed"), true);
    // An absent value, unlike false, shows that clicking one card wrote nothing for the other.
    EXPECT_EQ(preferences.getBool("ownerSetupCollapsed"), std::nullopt);

    // The next sign-in builds new cards: the task card starts collapsed, the set-up card not.
    delete screenOf(setup);
    // Deleting the screens takes their cards with them, so both pointers are dangling until they
    // are assigned again.
    delete screenOf(tasks);
    setup = makeCard<OwnerSetupCard>();
    tasks = makeCard<OwnerTasksCard>();
    // Read with no wait in between: the stored state must already apply when the card is built.
    EXPECT_TRUE(tasks->isCollapsed());
    EXPECT_FALSE(setup->isCollapsed());

    QTest::mouseClick(tasks->header(), Qt::LeftButton);
    // Expanding stores false; it does not remove the key.
    EXPECT_EQ(preferences.getBool("ownerTasksCollapsed"), false);

    // A store that refuses the write changes nothing on screen.
    preferences.failWrites(true);
    QTest::mouseClick(setup->header(), Qt::LeftButton);
    EXPECT_TRUE(setup->isCollapsed());
    EXPECT_EQ(preferences.getBool("ownerSetupCollapsed"), std::nullopt);
}

}  // namespace
