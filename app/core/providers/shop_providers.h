#pragma once

#include "app/core/models/inventory_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/product_model.h"
#include "app/core/models/promotion_model.h"
#include "platform/state/providers.h"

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

// The salon's orders created since the cut-off (all without one), newest first, live; empty
// without a salon.
extern const state::StreamProvider<QList<OrderModel>> ownerOrdersProvider;
