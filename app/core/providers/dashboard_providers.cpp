#include "app/core/providers/dashboard_providers.h"

#include "app/core/providers/salon_dates.h"
#include "app/core/providers/salon_stream.h"

namespace {

// One arrival of the salon's document. It has no equality on purpose: every arrival is a change
// to what follows it, even when the salon record it carries is equal to the last one.
struct SalonArrival {
    std::optional<SalonModel> salon;
};

// The owner's salon id: "" without a salon, none while the salon's first value is still to come.
// An edit of the salon leaves it equal, so what follows it is not rebuilt by the edit.
const state::StreamProvider<std::optional<QString>> ownerSalonIdProvider([](state::Ref& ref) {
    using Ids = async::Stream<std::optional<QString>>;
    const state::AsyncValue<std::optional<SalonModel>> salon = ref.watch(ownerSalonProvider);
    if (salon.hasValue()) return Ids::just(salon.value() ? salon.value()->id() : QString());
    if (salon.hasError()) return Ids::failing(*salon.error());
    return Ids::empty();
});

// Each arrival of the owner's salon document. ownerSalonProvider passes on only a changed salon
// record, but the month figures follow every change of the document. Loading and a failure
// before any salon pass through as they are.
const state::StreamProvider<SalonArrival> ownerSalonArrivalsProvider([](state::Ref& ref) {
    using Arrivals = async::Stream<SalonArrival>;
    const std::optional<QString> salonId = ref.follow(ownerSalonIdProvider);
    if (!salonId) return Arrivals::empty();
    if (salonId->isEmpty()) return Arrivals::just(SalonArrival{});
    return ref.read(databaseServiceProvider)->streamSalon(*salonId).map([](const std::optional<SalonModel>& salon) {
        return SalonArrival{salon};
    });
});

QCoro::Task<int> loadCompletedCount(state::Ref& ref) {
    const std::optional<SalonModel> salon = ref.follow(ownerSalonArrivalsProvider).salon;
    if (!salon) co_return 0;
    const std::shared_ptr<const DatabaseService> db = ref.read(databaseServiceProvider);
    const QDate today = salonNowOf(*salon).date();
    QCoro::Task<int64_t> counting = db->getMonthlyCompletedCount(salon->id(), today.year(), today.month());
    const int64_t count = co_await counting;
    co_return static_cast<int>(count);
}

QCoro::Task<double> loadRevenue(state::Ref& ref) {
    const std::optional<SalonModel> salon = ref.follow(ownerSalonArrivalsProvider).salon;
    if (!salon) co_return 0.0;
    const std::shared_ptr<const DatabaseService> db = ref.read(databaseServiceProvider);
    const QDate today = salonNowOf(*salon).date();
    QCoro::Task<double> summing = db->getMonthlyRevenue(salon->id(), today.year(), today.month());
    const double revenue = co_await summing;
    co_return revenue;
}

}  // namespace

const state::StreamProvider<QList<AppointmentModel>> ownerHomeAppointmentsProvider([](state::Ref& ref) {
    return salonStream<QList<AppointmentModel>>(ref, [](const DatabaseService& db, const SalonModel& salon) {
        const QDate today = salonNowOf(salon).date();
        const int y = today.year(), m = today.month(), d = today.day();
        return db.streamSalonAppointmentsForRange(salon.id(), utcMidnight(y, m, d - 7), utcMidnight(y, m, d + 8));
    });
});

const state::FutureProvider<int> ownerCurrentMonthCompletedCountProvider(&loadCompletedCount);
const state::FutureProvider<double> ownerCurrentMonthRevenueProvider(&loadRevenue);
