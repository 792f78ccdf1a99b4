#include "app/core/providers/dashboard_providers.h"

#include "app/core/providers/salon_dates.h"
#include "app/core/providers/salon_stream.h"

namespace {

QCoro::Task<int> loadCompletedCount(state::Ref& ref) {
    const std::optional<SalonModel> salon = ref.follow(ownerSalonProvider);
    if (!salon) co_return 0;
    const std::shared_ptr<const DatabaseService> db = ref.read(databaseServiceProvider);
    const QDate today = salonNowOf(*salon).date();
    QCoro::Task<int64_t> counting = db->getMonthlyCompletedCount(salon->id(), today.year(), today.month());
    const int64_t count = co_await counting;
    co_return static_cast<int>(count);
}

QCoro::Task<double> loadRevenue(state::Ref& ref) {
    const std::optional<SalonModel> salon = ref.follow(ownerSalonProvider);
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
