/*
 * Gives the text form of the appointment, statistics and client periods, one overload for each
 * enumeration. Every overload picks the value's name in a switch and lets named join it to the
 * enumeration's name.
 */
#include "app/core/models/periods.h"

namespace {

// Both parts are literals written at the call, so renaming an enumerator does not change its text
// unless the literal is edited too.
QString named(const char* enumeration, const char* value) {
    return QStringLiteral("%1.%2").arg(QLatin1StringView(enumeration), QLatin1StringView(value));
}

}  // namespace

QString toString(AppointmentsPeriod period) {
    // With no default branch, a compiler can warn when a new enumerator has no case here.
    switch (period) {
    case AppointmentsPeriod::lastWeek: return named("AppointmentsPeriod", "lastWeek");
    case AppointmentsPeriod::last3Months: return named("AppointmentsPeriod", "last3Months");
    case AppointmentsPeriod::last6Months: return named("AppointmentsPeriod", "last6Months");
    case AppointmentsPeriod::lastYear: return named("AppointmentsPeriod", "lastYear");
    }
    // Reached only by a number cast to the enumeration that matches no enumerator; the text is
    // then empty.
    return {};
}

QString toString(StatisticsPeriod period) {
    switch (period) {
    case StatisticsPeriod::currentWeek: return named("StatisticsPeriod", "currentWeek");
    case StatisticsPeriod::currentMonth: return named("StatisticsPeriod", "currentMonth");
    case StatisticsPeriod::last3Months: return named("StatisticsPeriod", "last3Months");
    case StatisticsPeriod::last6Months: return named("StatisticsPeriod", "last6Months");
    case StatisticsPeriod::lastYear: return named("StatisticsPeriod", "lastYear");
    }
    return {};
}

QString toString(ClientsPeriod period) {
    switch (period) {
    case ClientsPeriod::last6Months: return named("ClientsPeriod", "last6Months");
    case ClientsPeriod::lastYear: return named("ClientsPeriod", "lastYear");
    case ClientsPeriod::all: return named("ClientsPeriod", "all");
    }
    return {};
}
