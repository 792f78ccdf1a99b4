#include "app/core/providers/shop_providers.h"

#include "app/core/models/field_reader.h"
#include "app/core/providers/salon_stream.h"

namespace {

constexpr qint64 kOrdersWindowSeconds = 14 * 24 * 3600;

}  // namespace

const state::StreamProvider<QList<ProductModel>> ownerProductsProvider([](state::Ref& ref) {
    return salonStream<QList<ProductModel>>(
        ref, [](const DatabaseService& db, const SalonModel& salon) { return db.getProducts(salon.id()); });
});

const state::StreamProvider<QList<InventoryModel>> ownerInventoryProvider([](state::Ref& ref) {
    return salonStream<QList<InventoryModel>>(
        ref, [](const DatabaseService& db, const SalonModel& salon) { return db.getInventory(salon.id()); });
});

const state::StreamProvider<QList<PromotionModel>> ownerPromotionsProvider([](state::Ref& ref) {
    return salonStream<QList<PromotionModel>>(
        ref, [](const DatabaseService& db, const SalonModel& salon) { return db.getPromotions(salon.id()); });
});

const state::StateProvider<std::optional<QDateTime>> ownerOrdersCutoffProvider([](state::Ref&) {
    return std::optional<QDateTime>(deviceNow().addSecs(-kOrdersWindowSeconds));
});

const state::StreamProvider<QList<OrderModel>> ownerOrdersProvider([](state::Ref& ref) {
    const std::optional<QDateTime> cutoff = ref.watch(ownerOrdersCutoffProvider);
    return salonStream<QList<OrderModel>>(ref, [&](const DatabaseService& db, const SalonModel& salon) {
        return db.getSalonOrders(salon.id(), cutoff);
    });
});
