#pragma once

#include <QString>
#include <array>

// The period choices of the appointment list, the statistics screen and the clients screen, each
// in the order its chips show them.

enum class AppointmentsPeriod { lastWeek, last3Months, last6Months, lastYear };
enum class StatisticsPeriod { currentWeek, currentMonth, last3Months, last6Months, lastYear };
enum class ClientsPeriod { last6Months, lastYear, all };

inline constexpr std::array kAppointmentsPeriods{AppointmentsPeriod::lastWeek, AppointmentsPeriod::last3Months,
                                                 AppointmentsPeriod::last6Months, AppointmentsPeriod::lastYear};
inline constexpr std::array kStatisticsPeriods{StatisticsPeriod::currentWeek, StatisticsPeriod::currentMonth,
                                               StatisticsPeriod::last3Months, StatisticsPeriod::last6Months,
                                               StatisticsPeriod::lastYear};
inline constexpr std::array kClientsPeriods{ClientsPeriod::last6Months, ClientsPeriod::lastYear, ClientsPeriod::all};

// The text form: the enumeration's name, a point and the value's name ("AppointmentsPeriod.lastWeek").
QString toString(AppointmentsPeriod period);
QString toString(StatisticsPeriod period);
QString toString(ClientsPeriod period);
