// The stock levels the stock screen, the products table and the dashboard share.

#include "app/core/models/stock_levels.h"

#include <gtest/gtest.h>

namespace {

// Builds the model straight from its fields, without a document, so the levels are tested apart
// from the conversion.
InventoryModel item(int quantity, int minimum) {
    InventoryModel::Fields f;
    f.quantity = quantity;
    f.minQuantity = minimum;
    return InventoryModel(f);
}

ProductModel product(int stock, int threshold, bool active = true) {
    ProductModel::Fields f;
    f.stock = stock;
    f.lowStockThreshold = threshold;
    f.isActive = active;
    return ProductModel(f);
}

TEST(StockLevels, AnItemIsLowAtOrBelowItsMinimum) {
    EXPECT_TRUE(isLowStock(item(5, 5)));
    EXPECT_FALSE(isLowStock(item(6, 5)));
    // The comparison is quantity <= minimum with no exception for a minimum of 0, so an empty item
    // is low even then.
    EXPECT_TRUE(isLowStock(item(0, 0)));
    EXPECT_TRUE(isLowStock(item(-1, 2)));
}

TEST(StockLevels, AProductIsOutBelowOneUnitAndLowUpToItsThreshold) {
    // Out takes precedence over low: 0/5 and 0/0 are both out although the stock is within the
    // threshold. With a threshold of 0 there is no low range, so 1/0 is already ok.
    const struct {
        int stock, threshold;
        StockLevel level;
    } cases[] = {{0, 5, StockLevel::out},  {-3, 5, StockLevel::out}, {1, 5, StockLevel::low},
                 {5, 5, StockLevel::low},  {6, 5, StockLevel::ok},   {1, 0, StockLevel::ok},
                 {0, 0, StockLevel::out}};
    for (const auto& c : cases)
        EXPECT_EQ(stockLevelOf(product(c.stock, c.threshold)), c.level) << c.stock << "/" << c.threshold;
}

TEST(StockLevels, TheShopSummaryCountsActiveProductsOnly) {
    // Stocks 0, 3 and 9 against a threshold of 5 give one out, one low and one ok. The inactive
    // fourth would make out 2 if it were counted.
    const ShopStockSummary mixed =
        ShopStockSummary::of({product(0, 5), product(3, 5), product(9, 5), product(0, 5, false)});
    EXPECT_EQ(mixed, (ShopStockSummary{.active = 3, .out = 1, .low = 1}));
    EXPECT_FALSE(mixed.allOk());

    const ShopStockSummary fine = ShopStockSummary::of({product(9, 5), product(0, 5, false)});
    EXPECT_EQ(fine, (ShopStockSummary{.active = 1, .out = 0, .low = 0}));
    // The inactive product with no stock does not spoil allOk().
    EXPECT_TRUE(fine.allOk());
    EXPECT_EQ(ShopStockSummary::of({product(0, 5, false)}).active, 0);
}

}  // namespace
