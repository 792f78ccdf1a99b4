/*
 * Reads the current instant from the shared clock and expresses it in the salon's zone, in the
 * device's zone, or as a wall clock labelled UTC.
 */
#include "app/core/utils/timezone_helper.h"

#include "platform/async/clock.h"

#include <QTimeZone>

QDateTime TimezoneHelper::salonNow(const std::optional<QString>& zoneName) {
    const QString name = zoneName && !zoneName->trimmed().isEmpty() ? *zoneName : defaultZone;
    const QDateTime now = async::Clock::instance().now();
    const QTimeZone zone(name.toUtf8());
    if (!zone.isValid()) return now.toLocalTime();
    const QDateTime inZone = now.toTimeZone(zone);
    return inZone.isValid() ? inZone : now.toLocalTime();
}

QDate TimezoneHelper::deviceToday() { return async::Clock::instance().now().toLocalTime().date(); }

QDateTime TimezoneHelper::salonWallClockNow(const std::optional<QString>& zoneName) {
    const QDateTime now = salonNow(zoneName);
    // The clock reading is kept, not converted: 14:30 in a zone at UTC+1 becomes 14:30 UTC, not
    // 13:30.
    return QDateTime(now.date(), now.time(), Qt::UTC);
}
