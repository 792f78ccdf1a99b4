#pragma once

#include "app/core/models/inventory_model.h"
#include "app/core/models/product_model.h"

#include <QList>

// How full a shelf is. A stock item is low at or below its minimum (the dashboard's low-stock
// count uses the same rule). A product is out below 1 unit (stock may be negative once orders
// took more than there was), low from 1 up to its threshold, and fine above it.
enum class StockLevel { out, low, ok };

bool isLowStock(const InventoryModel& item);
StockLevel stockLevelOf(const ProductModel& product);

// The shop's active products by stock level; inactive products are not counted at all.
struct ShopStockSummary {
    int active = 0;
    int out = 0;
    int low = 0;

    static ShopStockSummary of(const QList<ProductModel>& products);
    bool allOk() const { return out == 0 && low == 0; }
    bool operator==(const ShopStockSummary&) const = default;
};
