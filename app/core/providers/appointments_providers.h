#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/periods.h"
#include "platform/state/providers.h"

#include <QDateTime>
#include <QList>

// The appointment list's period; lastWeek at first.
extern const state::StateProvider<AppointmentsPeriod> appointmentsPeriodProvider;

// The salon's appointments from the period's start to 1 January five years after the salon's
// current year, with their contacts, latest first, live; empty without a salon. A booking or a
// change of status or member invalidates it.
extern const state::StreamProvider<QList<AppointmentModel>> ownerAppointmentsRangeProvider;

// The first UTC midnight of the period, from the salon's current date-time salonNow: a week
// before today, or the first of the month 3 or 6 months before, or of this month a year before.
QDateTime appointmentsPeriodStart(AppointmentsPeriod period, const QDateTime& salonNow);
// Where every period's range ends: 1 January, 00:00 UTC, of the salon's year plus five.
QDateTime appointmentsRangeEnd(const QDateTime& salonNow);
