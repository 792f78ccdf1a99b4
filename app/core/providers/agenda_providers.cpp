/*
 * Holds the agenda's selected date and streams the appointments of that day. The stream depends on
 * the date provider, so writing a new date there is enough to change the query.
 */
#include "app/core/providers/agenda_providers.h"

#include "app/core/models/field_reader.h"
#include "app/core/providers/salon_stream.h"

const state::StateProvider<QDateTime> agendaSelectedDateProvider =
    state::StateProvider<QDateTime>([](state::Ref&) { return deviceNow(); }).autoDispose();

const state::StreamProvider<QList<AppointmentModel>> agendaDayAppointmentsProvider =
    state::StreamProvider<QList<AppointmentModel>>([](state::Ref& ref) {
        // Watched, not just read: another date runs this function again and opens the range for
        // the new day.
        const QDateTime selected = ref.watch(agendaSelectedDateProvider);
        return salonStream<QList<AppointmentModel>>(ref, [&](const DatabaseService& db, const SalonModel& salon) {
            // The date's own fields, whatever the device's offset: 7 March 15:42 is 7 March.
            const QDateTime start = appointmentDayStart(selected.date());
            // For 7 March the bounds are the starts of 7 and 8 March.
            return db.streamSalonAppointmentsForRange(salon.id(), start, start.addDays(1));
        });
    }).autoDispose();
