// The stock screen through the shell, on the embedded store: the item cards with their low state,
// the plus and minus steps of the stored quantity, the add dialog, and the state of the shop's
// stock under the grid.

#include "app/ui/dashboard/dashboard_world.h"
#include "app/ui/kit/dialog_overlay.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/shell/sidebar.h"
#include "app/ui/stock/inventory_card_delegate.h"
#include "app/ui/stock/inventory_grid_view.h"
#include "app/ui/stock/inventory_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dashboard_testing;
using firestore::Map;
using firestore::Value;

namespace {

// Runs the stock screen inside a real shell window: documents are put in the store, the sidebar
// opens the section, and mouse clicks or typed keys drive it. Results are read back both from the
// store and from the grid's model, which catches up later through the event loop, hence the waits.
// Time comes from a clock the tests move by hand, so a transaction's retry happens when a test
// advances it. Salon and documents come first, then openStock, and the helpers that look under the
// screen work after that. The last test needs none of this and lays out a bare grid with its
// delegate.
class InventoryScreenTest : public DashboardWorld {
protected:
    InventoryScreenTest() {
        clock.setNow(utcTime(2026, 3, 2, 10));
        put("users/" + owner.uid, {{"email", auth_testing::kEmail},
                                   {"fullName", "Salma Idrissi"},
                                   {"userType", "owner"},
                                   {"createdAt", utc(2024, 1, 1)}});
    }

    // Builds the shell and clicks sidebar entry 8, so the screen is reached the way a user reaches
    // it. The cast gives null if that section holds another type of view. The screen member set
    // here is what find, grid and card search, so call it before them.
    InventoryScreen* openStock() {
        window.setCentralWidget(shell = new DesktopShell(container));
        drainEvents();
        QTest::mouseClick(shell->sidebar()->item(8), Qt::LeftButton);
        drainEvents();
        screen = qobject_cast<InventoryScreen*>(shell->sectionView(8));
        return screen;
    }
    // The extra fields are written last, so they can add a price or replace one of the four
    // defaults.
    void putItem(const QString& id, const QString& name, int quantity, int minimum, Map extra = {}) {
        Map data{{"salonId", "s1"}, {"name", name}, {"quantity", quantity}, {"minQuantity", minimum}};
        for (auto& [k, v] : extra) data[k] = v;
        put("inventory/" + id, data);
    }
    int64_t quantity(const QString& id) { return get("inventory/" + id).at("quantity").toInteger(); }
    // The id doubles as the name. With the threshold at 5, a stock of 0 is out, 3 is low and 9 is
    // fine.
    void putProduct(const QString& id, int stock, bool active = true) {
        put("products/" + id, {{"salonId", "s1"}, {"name", id}, {"stock", stock}, {"lowStockThreshold", 5},
                               {"isActive", active}, {"createdAt", utc(2026, 1, 1)}});
    }

    template <class W = QWidget>
    W* find(const char* name) const {
        return screen->findChild<W*>(QLatin1String(name));
    }
    QString text(const char* name) const {
        auto* label = find<QLabel>(name);
        return label ? label->text() : QString();
    }
    InventoryGridView* grid() const { return find<InventoryGridView>("inventoryGrid"); }
    // The cast is unchecked: it holds as long as the grid's model is a RecordListModel of
    // InventoryModel.
    const RecordListModel<InventoryModel>& items() const {
        return *static_cast<const RecordListModel<InventoryModel>*>(grid()->model());
    }
    // Asks the delegate for the same geometry and texts it would use for that row, from the cell's
    // rectangle and the grid's direction. The row must already be in the model, so wait for the
    // list first.
    InventoryCardDelegate::Layout card(int row) const {
        QStyleOptionViewItem option;
        option.rect = grid()->visualRect(grid()->model()->index(row, 0));
        option.direction = grid()->layoutDirection();
        auto* cards = static_cast<InventoryCardDelegate*>(grid()->itemDelegate());
        return cards->layout(option, items().records().at(row));
    }
    // Moves the clock past a transaction's retry delay while the condition is not met yet.
    bool retriedUntil(const std::function<bool()>& met) {
        // Tested before the clock moves, so time stands still once the condition holds. Each
        // failed poll adds 250 ms, which lets waitUntil carry a step through more than one retry.
        if (met()) return true;
        clock.advance(std::chrono::milliseconds(250));
        return false;
    }
    // The buttons are areas computed by the delegate, not widgets, so the click goes to the
    // viewport at the centre of the area. visualRect works in viewport coordinates, so no mapping
    // is needed.
    void press(int row, InventoryCardDelegate::Action action) {
        const InventoryCardDelegate::Layout l = card(row);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          (action == InventoryCardDelegate::Action::plus ? l.plus : l.minus).center());
    }
    // Looked up again on each call, so it follows dialogs as they open and close and gives null
    // when none is left.
    DialogOverlay* dialog() { return DialogOverlay::topmost(&window); }
    template <class W = QWidget>
    W* inDialog(const char* name) {
        DialogOverlay* top = dialog();
        return top ? top->findChild<W*>(QLatin1String(name)) : nullptr;
    }

    DesktopShell* shell = nullptr;
    InventoryScreen* screen = nullptr;
};

TEST_F(InventoryScreenTest, CardsShowTheirLevelAndStepsCountEveryPressNeverBelowZero) {
    openSalon({{"currency", "EUR"}});
    // Rows 0, 1 and 2 below are a, b and c: one exactly at its minimum, one a unit above it, one
    // under it with a price of 0.
    putItem("a", "Coloration", 5, 5, {{"price", 12.5}});
    putItem("b", "Gants", 6, 5);
    putItem("c", "Laque", 1, 2, {{"price", 0.0}});
    ASSERT_NE(openStock(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid()->isVisible() && items().rowCount() == 3; }));
    EXPECT_EQ(text("inventoryTitle"), "Stock & Produits");
    EXPECT_TRUE(card(0).low) << "5 of minimum 5 is low";
    EXPECT_FALSE(card(1).low);
    EXPECT_EQ(card(0).quantityText, "Qté: 5 (min: 5)");
    EXPECT_FALSE(card(0).priceText.isEmpty());
    EXPECT_TRUE(card(1).priceText.isEmpty()) << "no price";
    EXPECT_TRUE(card(2).priceText.isEmpty()) << "a price of 0 shows none";

    // Two quick presses before the list comes back both count: the second step meets the first
    // on the same document and runs again after the store's retry delay.
    press(1, InventoryCardDelegate::Action::plus);
    press(1, InventoryCardDelegate::Action::plus);
    ASSERT_TRUE(waitUntil([&] { return retriedUntil([&] { return quantity("b") == 8; }); }));
    // A change made elsewhere is kept by the next step.
    update("inventory/b", {{"quantity", firestore::FieldValue::increment(int64_t(10))}});
    press(1, InventoryCardDelegate::Action::minus);
    // 8 + 10 - 1 = 17. A step that wrote back the count shown on the card would have left 7.
    ASSERT_TRUE(waitUntil([&] { return quantity("b") == 17; }));
    // The document changes before the list does, so the model gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return items().records().at(1).quantity() == 17; }));

    // The last unit goes once; at 0 the minus does nothing.
    press(2, InventoryCardDelegate::Action::minus);
    // From 1, the first press reaches 0 and this one must not reach -1, even if the card still
    // shows 1.
    press(2, InventoryCardDelegate::Action::minus);
    // Waits on the model, not the document, so that the next press meets a card already at 0.
    ASSERT_TRUE(waitUntil([&] { return retriedUntil([&] { return items().records().at(2).quantity() == 0; }); }));
    EXPECT_EQ(quantity("c"), 0);
    press(2, InventoryCardDelegate::Action::minus);
    // Nothing is expected to change, so there is no condition to wait for; the pending events run
    // and the count is read again.
    drainEvents();
    EXPECT_EQ(quantity("c"), 0);
    press(2, InventoryCardDelegate::Action::plus);
    ASSERT_TRUE(waitUntil([&] { return quantity("c") == 1; }));
}

TEST_F(InventoryScreenTest, TheAddDialogStoresAnItemOrSaysWhatIsWrong) {
    openSalon();
    openStock();
    // The label may not exist yet during the first polls, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(waitUntil([&] { return find("noStockItems") && find("noStockItems")->isVisible(); }));
    EXPECT_FALSE(find("boutiqueStockSection")->isVisible()) << "no product, no summary";

    // The screen and the dialog both have a button of this name: find looks under the screen,
    // inDialog under the topmost overlay.
    QTest::mouseClick(find<QPushButton>("addItemButton"), Qt::LeftButton);
    drainEvents();
    ASSERT_NE(inDialog("inventoryAddDialog"), nullptr);
    // An empty name does nothing and says nothing.
    QTest::mouseClick(inDialog<QPushButton>("addItemButton"), Qt::LeftButton);
    drainEvents();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(inDialog<QLabel>("formError")->isVisible());

    QTest::keyClicks(inDialog<QLineEdit>("itemNameField"), "Shampoing");
    // Typed keys are added to the text already there, so the field is emptied first.
    inDialog<QLineEdit>("itemQuantityField")->clear();
    QTest::keyClicks(inDialog<QLineEdit>("itemQuantityField"), "3.5");
    QTest::mouseClick(inDialog<QPushButton>("addItemButton"), Qt::LeftButton);
    drainEvents();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(inDialog<QLabel>("formError")->isVisible());

    // The refused save kept the dialog and its name text, so the name is not typed again.
    inDialog<QLineEdit>("itemQuantityField")->clear();
    QTest::keyClicks(inDialog<QLineEdit>("itemQuantityField"), "4");
    inDialog<QLineEdit>("itemPriceField")->clear();
    QTest::keyClicks(inDialog<QLineEdit>("itemPriceField"), "12,50");
    QTest::mouseClick(inDialog<QPushButton>("addItemButton"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return items().rowCount() == 1; }));
    const InventoryModel added = items().records().at(0);
    EXPECT_EQ(added.name(), "Shampoing");
    EXPECT_EQ(added.quantity(), 4);
    // The minimum was not touched, so its opening value is stored.
    EXPECT_EQ(added.minQuantity(), 5);
    EXPECT_EQ(added.price(), std::optional<double>(12.5));
    EXPECT_EQ(added.category(), "Produit");
    EXPECT_EQ(added.unit(), "unité");
}

TEST_F(InventoryScreenTest, TheShopsStockIsSummedUpUnderTheGrid) {
    openSalon();
    putProduct("out", 0);
    putProduct("low", 3);
    putProduct("fine", 9);
    putProduct("inactive", 0, false);
    openStock();
    ASSERT_TRUE(waitUntil([&] { return find("boutiqueStockSection")->isVisible(); }));
    // Three, not four: the inactive product is left out of the total and of the out-of-stock
    // count. The product at 0 counts as out and not also as low, although 0 is under its
    // threshold.
    EXPECT_EQ(text("boutiqueStockTitle"), "Stock Boutique — 3 produits");
    EXPECT_EQ(text("boutiqueStockDetail"), "1 en rupture · 1 stock bas");
    remove("products/out");
    remove("products/low");
    // One product remains, which also checks the singular form of the title.
    ASSERT_TRUE(waitUntil([&] { return text("boutiqueStockTitle") == "Stock Boutique — 1 produit"; }));
    EXPECT_EQ(text("boutiqueStockDetail"), "Tous les stocks sont OK");
}

TEST_F(InventoryScreenTest, AFailedReadBeforeAnyValueShowsTheErrorView) {
    openSalon();
    // Set before the screen opens, so that its first read of the inventory is the one that fails.
    backend().failNext("inventory", "permission-denied");
    openStock();
    ASSERT_TRUE(waitUntil([&] {
        auto* error = screen->findChild<ErrorView*>();
        return error && error->isVisible();
    }));
    EXPECT_FALSE(grid()->isVisible());
}

// The grid alone, at the widths a page gives it: a width that divides by three included.
TEST(InventoryGridTest, ThreeCardsARowAndEveryRowInsideTheGridAtAnyWidth) {
    RecordListModel<InventoryModel> items;
    QList<InventoryModel> list;
    // Seven items make two full rows and a last row with a single card.
    for (int i = 0; i < 7; ++i) {
        InventoryModel::Fields f;
        f.id = QString::number(i);
        f.name = QStringLiteral("Article %1").arg(i);
        f.quantity = 3;
        list << InventoryModel(f);
    }
    items.setRecords(list);
    // The widths leave remainders of 0, 1 and 2 when divided by three, such as 600, 601 and 602,
    // so rounding a column up would push the third card out or onto the next row.
    for (int width : {600, 601, 602, 603, 774, 775, 776, 900, 1002, 1003}) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        // Without margins the grid gets the full page width, which the viewport check below relies
        // on.
        column->setContentsMargins(0, 0, 0, 0);
        InventoryCardDelegate cards;
        auto* grid = new InventoryGridView(&cards);
        grid->setModel(&items);
        column->addWidget(grid);
        // The stretch takes the spare part of the 1200 pixels, leaving the grid at the height it
        // asks for.
        column->addStretch(1);
        page.resize(width, 1200);
        page.show();
        testing_support::drainEvents();

        // A frame or a vertical scroll bar would narrow the viewport and make the other checks
        // measure another width.
        ASSERT_EQ(grid->viewport()->width(), width);
        EXPECT_EQ(grid->height(), grid->heightForWidth(width)) << width;
        const QRect shown = grid->viewport()->rect();
        for (int row = 0; row < items.rowCount(); ++row) {
            const QRect cell = grid->visualRect(items.index(row));
            EXPECT_TRUE(shown.contains(cell)) << width << ": item " << row << " at " << cell.x() << "," << cell.y();
            QStyleOptionViewItem option;
            option.rect = cell;
            option.direction = grid->layoutDirection();
            EXPECT_TRUE(shown.contains(cards.layout(option, items.records().at(row)).card)) << width << ": card " << row;
            // Steps back to the first item of the same row: with three columns, item 5 gives 5 - 2
            // = 3.
            const QRect first = grid->visualRect(items.index(row - row % InventoryCardDelegate::kColumns));
            EXPECT_EQ(cell.top(), first.top()) << width << ": item " << row << " in its row of three";
        }
    }
}

}  // namespace
