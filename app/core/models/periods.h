#pragma once

#include <QString>
#include <array>

// The period choices of the appointment list, the statistics screen, the clients screen and the
// shop's orders, each in the order its chips or drop-down show them.

enum class AppointmentsPeriod { lastWeek, last3Months, last6Months, lastYear };
enum class StatisticsPeriod { currentWeek, currentMonth, last3Months, last6Months, lastYear };
enum class ClientsPeriod { last6Months, lastYear, all };
// The last 14, 30 or 90 days, or every order.
enum class OrdersPeriod { twoWeeks, month, threeMonths, all };

inline constexpr std::array kAppointmentsPeriods{AppointmentsPeriod::lastWeek, AppointmentsPeriod::last3Months,
                                                 AppointmentsPeriod::last6Months, AppointmentsPeriod::lastYear};
inline constexpr std::array kStatisticsPeriods{StatisticsPeriod::currentWeek, StatisticsPeriod::currentMonth,
                                               StatisticsPeriod::last3Months, StatisticsPeriod::last6Months,
                                               StatisticsPeriod::lastYear};
inline constexpr std::array kClientsPeriods{ClientsPeriod::last6Months, ClientsPeriod::lastYear, ClientsPeriod::all};
inline constexpr std::array kOrdersPeriods{OrdersPeriod::twoWeeks, OrdersPeriod::month, OrdersPeriod::threeMonths,
                                           OrdersPeriod::all};

// The text form: the enumeration's name, a point and the value's name ("AppointmentsPeriod.lastWeek").
QString toString(AppointmentsPeriod period);
QString toString(StatisticsPeriod period);
QString toString(ClientsPeriod period);
