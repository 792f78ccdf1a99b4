/*
 * Supplies the shop's live lists. Products, stock and promotions depend on the salon alone, while
 * orders also depend on a cut-off held in its own provider, so a new cut-off reopens their query.
 * chooseOrdersPeriod writes the cut-off and the period together, and both start at two weeks.
 */
#include "app/core/providers/shop_providers.h"

#include "app/core/models/field_reader.h"
#include "app/core/providers/salon_stream.h"
#include "platform/state/container.h"

namespace {

constexpr qint64 kDaySeconds = 24 * 3600;
constexpr qint64 kOrdersWindowSeconds = 14 * kDaySeconds;

}  // namespace

std::optional<QDateTime> ordersPeriodCutoff(OrdersPeriod period, const QDateTime& deviceNow) {
    switch (period) {
    // Counts exact seconds, not calendar days: 14 times 86,400 is 1,209,600, so the local time of
    // day can shift by an hour across a clock change.
    case OrdersPeriod::twoWeeks: return deviceNow.addSecs(-kOrdersWindowSeconds);
    case OrdersPeriod::month: return deviceNow.addSecs(-30 * kDaySeconds);
    case OrdersPeriod::threeMonths: return deviceNow.addSecs(-90 * kDaySeconds);
    case OrdersPeriod::all: return std::nullopt;
    }
    return std::nullopt;
}

void chooseOrdersPeriod(state::Container& container, OrdersPeriod period) {
    // The orders list watches the cut-off and not the period, so this write is what reopens its
    // query; writing the period alone would leave the old list in place.
    container.set(ownerOrdersCutoffProvider, ordersPeriodCutoff(period, deviceNow()));
    container.set(ownerOrdersPeriodProvider, period);
}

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
    return ordersPeriodCutoff(OrdersPeriod::twoWeeks, deviceNow());
});

const state::StateProvider<OrdersPeriod> ownerOrdersPeriodProvider{OrdersPeriod::twoWeeks};

const state::StreamProvider<QList<OrderModel>> ownerOrdersProvider([](state::Ref& ref) {
    const std::optional<QDateTime> cutoff = ref.watch(ownerOrdersCutoffProvider);
    // Capturing the local cut-off by reference works because salonStream runs the query, if at
    // all, before it returns.
    return salonStream<QList<OrderModel>>(ref, [&](const DatabaseService& db, const SalonModel& salon) {
        return db.getSalonOrders(salon.id(), cutoff);
    });
});
