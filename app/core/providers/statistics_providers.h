#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/periods.h"
#include "app/core/models/salon_model.h"
#include "platform/state/providers.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The statistics screen's period; currentMonth at first.
extern const state::StateProvider<StatisticsPeriod> statisticsPeriodProvider;

// The appointments of the statistics range of the period, with contacts, latest first, live;
// empty without a salon.
extern const state::StreamProvider<QList<AppointmentModel>> ownerStatisticsAppointmentsProvider;

// A window of appointment times: from start (included) to end (excluded), both UTC midnights.
struct StatisticsRange {
    QDateTime start;
    QDateTime end;

    bool operator==(const StatisticsRange&) const = default;
};

// The range of the period around salonNow, the current date-time in the salon's zone. It ends
// after the salon's whole current day and starts on this week's Monday (currentWeek), on the
// first of this month, of the month 3 or 6 months before, or of this month a year before.
StatisticsRange resolveStatisticsRange(StatisticsPeriod period, const QDateTime& salonNow);

// The salon's own date (in the default zone without a salon). Its month is the statistics' "this
// month", as for the appointments' ranges and the dashboard, whatever the device's zone.
QDate statisticsToday(const std::optional<SalonModel>& salon);
