#pragma once

#include "app/core/models/appointment_model.h"
#include "platform/state/providers.h"

#include <QDateTime>
#include <QList>

// The agenda's selected date: the device's local date-time when first read, then whatever the
// agenda writes. Dropped once no view watches it, so the next agenda starts at now again.
extern const state::StateProvider<QDateTime> agendaSelectedDateProvider;

// The appointments of the selected date's own calendar day (its UTC midnight to the next, the
// time base of appointment times), with their contacts, latest first, live; empty without a
// salon. Dropped with the selected date once no view watches it.
extern const state::StreamProvider<QList<AppointmentModel>> agendaDayAppointmentsProvider;
