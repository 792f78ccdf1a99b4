/*
 * Converts calendar dates to UTC midnights and reads the salon's clock for the appointment
 * windows.
 */
#include "app/core/providers/salon_dates.h"

#include "app/core/utils/timezone_helper.h"

QDateTime utcMidnight(int year, int month, int day) {
    // Starting from 1 January and adding offsets lets out-of-range parts carry: (2024, 1, 39) adds
    // 38 days and gives 8 February.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

QDateTime salonNowOf(const SalonModel& salon) { return TimezoneHelper::salonNow(salon.timezone()); }
