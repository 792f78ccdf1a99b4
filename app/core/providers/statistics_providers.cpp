/*
 * Lists the appointments of the chosen statistics period. A change of period or salon builds the
 * stream again, and the range is then worked out from the salon's own clock as UTC midnights, the
 * form in which appointment times are held.
 */
#include "app/core/providers/statistics_providers.h"

#include "app/core/providers/salon_dates.h"
#include "app/core/providers/salon_stream.h"
#include "app/core/utils/timezone_helper.h"

StatisticsRange resolveStatisticsRange(StatisticsPeriod period, const QDateTime& salonNow) {
    const QDate date = salonNow.date();
    const int y = date.year(), m = date.month(), d = date.day();
    const QDateTime today = utcMidnight(y, m, d);
    // The midnight after today, so that the window takes in the whole of the current day.
    const QDateTime end = today.addDays(1);
    switch (period) {
    // On a Wednesday dayOfWeek is 3, so the start lies two days back; on a Monday it is today.
    case StatisticsPeriod::currentWeek: return {today.addDays(1 - date.dayOfWeek()), end};  // Monday is 1
    case StatisticsPeriod::currentMonth: return {utcMidnight(y, m, 1), end};
    // In February the month becomes -1, which utcMidnight carries to November of the year before:
    // three full months plus the current one.
    case StatisticsPeriod::last3Months: return {utcMidnight(y, m - 3, 1), end};
    case StatisticsPeriod::last6Months: return {utcMidnight(y, m - 6, 1), end};
    case StatisticsPeriod::lastYear: return {utcMidnight(y - 1, m, 1), end};
    }
    return {utcMidnight(y, m, 1), end};
}

QDate statisticsToday(const std::optional<SalonModel>& salon) {
    return (salon ? salonNowOf(*salon) : TimezoneHelper::salonNow()).date();
}

const state::StateProvider<StatisticsPeriod> statisticsPeriodProvider{StatisticsPeriod::currentMonth};

const state::StreamProvider<QList<AppointmentModel>> ownerStatisticsAppointmentsProvider([](state::Ref& ref) {
    const StatisticsPeriod period = ref.watch(statisticsPeriodProvider);
    return salonStream<QList<AppointmentModel>>(ref, [&](const DatabaseService& db, const SalonModel& salon) {
        const StatisticsRange range = resolveStatisticsRange(period, salonNowOf(salon));
        return db.streamSalonAppointmentsForRange(salon.id(), range.start, range.end);
    });
});
