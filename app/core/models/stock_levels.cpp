/*
 * Classifies stock against thresholds and counts a shop's active products by level. Products at
 * level ok add only to `active`, so that total also covers the out and low ones.
 */
#include "app/core/models/stock_levels.h"

bool isLowStock(const InventoryModel& item) { return item.quantity() <= item.minQuantity(); }

StockLevel stockLevelOf(const ProductModel& product) {
    // Tested before the threshold: with a threshold of 5, stock 0 is out, 5 is low and 6 is ok;
    // with a threshold of 0, stock 1 is ok.
    if (product.stock() < 1) return StockLevel::out;
    if (product.stock() <= product.lowStockThreshold()) return StockLevel::low;
    return StockLevel::ok;
}

ShopStockSummary ShopStockSummary::of(const QList<ProductModel>& products) {
    ShopStockSummary summary;
    for (const ProductModel& product : products) {
        if (!product.isActive()) continue;
        ++summary.active;
        switch (stockLevelOf(product)) {
        case StockLevel::out: ++summary.out; break;
        case StockLevel::low: ++summary.low; break;
        case StockLevel::ok: break;
        }
    }
    return summary;
}
