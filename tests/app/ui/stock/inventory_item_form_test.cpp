// The stock screen's add dialog without widgets: what the typed texts store, and the texts that
// keep the dialog open.

#include "app/ui/stock/inventory_item_form.h"

#include "app/core/services/translate.h"

#include <gtest/gtest.h>

namespace {

// Fills the form's text members directly, calls save with a salon id and a time, and checks the
// Outcome that comes back. An item means the texts were accepted; no item with a message gives the
// dialog something to show; no item with an empty message is a silent refusal. Every case starts
// from a fresh form, so a member left alone keeps its opening text. The fixed UTC time lets
// createdAt be compared exactly.
const QDateTime kNow(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

TEST(InventoryItemForm, TheFieldsAsOpenedStoreZeroFiveAndAZeroPrice) {
    InventoryItemForm form;
    form.name = "  Gants nitrile ";
    const InventoryItemForm::Outcome out = form.save("s1", kNow);
    ASSERT_TRUE(out.item);
    EXPECT_EQ(out.item->salonId(), "s1");
    EXPECT_EQ(out.item->name(), "Gants nitrile");
    EXPECT_EQ(out.item->quantity(), 0);
    EXPECT_EQ(out.item->minQuantity(), 5);
    // The opening price text stores 0.0, while an emptied one stores no price at all, as the next
    // test shows.
    EXPECT_EQ(out.item->price(), std::optional<double>(0.0));
    EXPECT_EQ(out.item->category(), "Produit");
    EXPECT_EQ(out.item->unit(), "unité");
    EXPECT_EQ(out.item->createdAt(), kNow);
}

TEST(InventoryItemForm, TypedTextsStoreTheirValues) {
    // Emptied texts fall back to 0, 5 and no price. A decimal comma reads as a point, so "12,50"
    // gives 12.5, and outer spaces are ignored.
    const struct {
        const char *quantity, *minimum, *price;
        int storedQuantity, storedMinimum;
        std::optional<double> storedPrice;
    } cases[] = {
        {"12", "3", "12,50", 12, 3, 12.5},  {"2", "0", "85", 2, 0, 85.0},  {"", "", "", 0, 5, std::nullopt},
        {" 4 ", " 1 ", " 9.5 ", 4, 1, 9.5},
    };
    for (const auto& c : cases) {
        InventoryItemForm form;
        form.name = "Laque";
        form.quantity = c.quantity;
        form.minQuantity = c.minimum;
        form.price = c.price;
        const InventoryItemForm::Outcome out = form.save("s1", kNow);
        // Ends the test on a refusal, because the checks below dereference the item.
        ASSERT_TRUE(out.item) << c.quantity << "/" << c.minimum << "/" << c.price;
        EXPECT_EQ(out.item->quantity(), c.storedQuantity);
        EXPECT_EQ(out.item->minQuantity(), c.storedMinimum);
        EXPECT_EQ(out.item->price(), c.storedPrice) << c.price;
    }
}

TEST(InventoryItemForm, AnUnreadableOrNegativeNumberKeepsTheDialogOpenWithAMessage) {
    const struct {
        const char *quantity, *minimum, *price, *messageKey;
    } cases[] = {
        {"3.5", "5", "0", "inventory_quantity_invalid"},
        {"trois", "5", "0", "inventory_quantity_invalid"},
        {"3", "2,5", "0", "inventory_min_quantity_invalid"},
        {"3", "5", "douze", "inventory_price_invalid"},
        {"3", "5", "nan", "inventory_price_invalid"},
        {"3", "5", "-4", "inventory_price_invalid"},
        {"-2", "5", "0", "inventory_quantity_invalid"},  // a stock item holds no negative count
        {"3", "-1", "0", "inventory_min_quantity_invalid"},
    };
    for (const auto& c : cases) {
        InventoryItemForm form;
        form.name = "Laque";
        form.quantity = c.quantity;
        form.minQuantity = c.minimum;
        form.price = c.price;
        const InventoryItemForm::Outcome out = form.save("s1", kNow);
        EXPECT_FALSE(out.item) << c.quantity << "/" << c.minimum << "/" << c.price;
        EXPECT_EQ(out.message, i18n::tr(c.messageKey));
    }
    InventoryItemForm blank;
    blank.name = "   ";
    const InventoryItemForm::Outcome out = blank.save("s1", kNow);
    EXPECT_FALSE(out.item);
    EXPECT_TRUE(out.message.isEmpty()) << "an empty name is ignored silently";
}

}  // namespace
