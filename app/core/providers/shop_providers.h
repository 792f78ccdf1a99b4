#pragma once

#include "app/core/models/inventory_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/periods.h"
#include "app/core/models/product_model.h"
#include "app/core/models/promotion_model.h"
#include "platform/state/providers.h"

namespace state {
class Container;
}

#include <QDateTime>
#include <QList>
#include <optional>

// The salon's shop products, stock items and promotions, live; empty without a salon.
extern const state::StreamProvider<QList<ProductModel>> ownerProductsProvider;
extern const state::StreamProvider<QList<InventoryModel>> ownerInventoryProvider;
extern const state::StreamProvider<QList<PromotionModel>> ownerPromotionsProvider;

// The earliest creation time of the orders listed: 14 days before the moment of the first read,
// on the device's clock (creation times are true instants). It stays fixed, however long the
// application runs, until the shop's filter writes another cut-off or none.
extern const state::StateProvider<std::optional<QDateTime>> ownerOrdersCutoffProvider;

// The period the shop's orders tab shows: twoWeeks, as the cut-off stands at first. Written only
// with its cut-off (chooseOrdersPeriod), so the period shown is always the one the list uses,
// however often the tab is rebuilt.
extern const state::StateProvider<OrdersPeriod> ownerOrdersPeriodProvider;

// The earliest creation time of a period's orders: now minus exactly 14, 30 or 90 days; none for all.
std::optional<QDateTime> ordersPeriodCutoff(OrdersPeriod period, const QDateTime& deviceNow);

// Makes period the one in force: its cut-off from the device's current time, and the period. A
// period chosen again moves its window up to now; "all" chosen again changes nothing.
void chooseOrdersPeriod(state::Container& container, OrdersPeriod period);

// The salon's orders created since the cut-off (all without one), newest first, live; empty
// without a salon.
extern const state::StreamProvider<QList<OrderModel>> ownerOrdersProvider;
