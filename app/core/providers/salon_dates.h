#pragma once

#include "app/core/models/salon_model.h"

#include <QDateTime>

// The bounds of appointment windows. Appointment times hold the salon's wall clock as UTC, so a
// window of calendar days runs between UTC midnights of those dates.

// The UTC midnight that starts day `day` of month `month` of `year`. A month or day outside its
// range carries into the neighbouring months and years: month 0 is December of the year before,
// day 0 the last day of the month before, day -6 of March the 22nd or 23rd of February.
QDateTime utcMidnight(int year, int month, int day);

// The salon's current date-time in its own time zone (the device's when the zone is unknown).
QDateTime salonNowOf(const SalonModel& salon);
