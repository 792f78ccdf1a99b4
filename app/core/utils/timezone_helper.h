#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// "Now" in the salon's time zone. Appointment times hold the salon's wall clock as a UTC
// instant, so comparisons with them go through salonWallClockNow().
class TimezoneHelper {
public:
    static inline const QString defaultZone = QStringLiteral("Africa/Casablanca");

    // The current instant in the named IANA zone; no name or a blank one means the default zone,
    // any other name is used exactly as given. A zone that cannot be found gives the device's
    // local time instead: the salon's day is then the device's own.
    static QDateTime salonNow(const std::optional<QString>& zoneName = std::nullopt);
    // The salon's current wall-clock date and time as a UTC date-time, comparable with an
    // appointment's dateTime.
    static QDateTime salonWallClockNow(const std::optional<QString>& zoneName = std::nullopt);
    // The device's own date now.
    static QDate deviceToday();
};
