/*
 * Turns the chosen period into two UTC bounds and streams the salon's appointments between them.
 * Both bounds derive from the salon's own date, and a change of period evaluates the stream again.
 */
#include "app/core/providers/appointments_providers.h"

#include "app/core/providers/salon_dates.h"
#include "app/core/providers/salon_stream.h"

QDateTime appointmentsPeriodStart(AppointmentsPeriod period, const QDateTime& salonNow) {
    const QDate today = salonNow.date();
    const int y = today.year(), m = today.month(), d = today.day();
    switch (period) {
    // The day may fall below 1 and the months below may too; utcMidnight has to carry them back.
    // On 3 March 2025 the day is -4, meaning 24 February; in February, three months back is month
    // -1, meaning November of the previous year.
    case AppointmentsPeriod::lastWeek: return utcMidnight(y, m, d - 7);
    case AppointmentsPeriod::last3Months: return utcMidnight(y, m - 3, 1);
    case AppointmentsPeriod::last6Months: return utcMidnight(y, m - 6, 1);
    case AppointmentsPeriod::lastYear: return utcMidnight(y - 1, m, 1);
    }
    // A value outside the enum is treated as lastWeek.
    return utcMidnight(y, m, d - 7);
}

QDateTime appointmentsRangeEnd(const QDateTime& salonNow) { return utcMidnight(salonNow.date().year() + 5, 1, 1); }

const state::StateProvider<AppointmentsPeriod> appointmentsPeriodProvider{AppointmentsPeriod::lastWeek};

const state::StreamProvider<QList<AppointmentModel>> ownerAppointmentsRangeProvider([](state::Ref& ref) {
    const AppointmentsPeriod period = ref.watch(appointmentsPeriodProvider);
    return salonStream<QList<AppointmentModel>>(ref, [&](const DatabaseService& db, const SalonModel& salon) {
        // Read once, so that both bounds rest on the same moment even around midnight or New Year.
        const QDateTime now = salonNowOf(salon);
        return db.streamSalonAppointmentsForRange(salon.id(), appointmentsPeriodStart(period, now),
                                                  appointmentsRangeEnd(now));
    });
});
