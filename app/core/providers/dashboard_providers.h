#pragma once

#include "app/core/models/appointment_model.h"
#include "platform/state/providers.h"

#include <QList>

// The dashboard's window: the seven days before the salon's today, today and the seven after
// (UTC midnights of the salon's dates), with contacts, latest first, live; empty without a salon.
extern const state::StreamProvider<QList<AppointmentModel>> ownerHomeAppointmentsProvider;

// The completed appointments of the salon's current month and the sum of their prices, each read
// again after every change of the salon's document, also one that leaves the salon record equal
// (its blacklist, say); 0 without a salon.
extern const state::FutureProvider<int> ownerCurrentMonthCompletedCountProvider;
extern const state::FutureProvider<double> ownerCurrentMonthRevenueProvider;
