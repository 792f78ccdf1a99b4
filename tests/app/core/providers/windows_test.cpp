// The bounds of the appointment, statistics and clients windows: UTC midnights of the salon's
// dates with month and day carry, the selected agenda date on any device offset, and the
// clients' bound in the device's local time.

#include "app/core/providers/agenda_providers.h"
#include "app/core/providers/appointments_providers.h"
#include "app/core/providers/client_providers.h"
#include "app/core/providers/dashboard_providers.h"
#include "app/core/providers/salon_dates.h"
#include "app/core/providers/statistics_providers.h"
#include "app/core/providers/state_world.h"
#include "support/device_zone.h"

#include <QTimeZone>

using namespace state_testing;

namespace {

// The ids keep the list's order, so comparing them with a QStringList checks the sort order as
// well as the membership. The lists expected below run from the latest appointment to the
// earliest.
QStringList ids(const QList<AppointmentModel>& list) {
    QStringList out;
    for (const auto& a : list) out << a.id();
    return out;
}

// 00:30 on 1 March 2025 in a salon at UTC+01:00: still 28 February in UTC.
const QDateTime kFirstMarchPlusOne(QDate(2025, 3, 1), QTime(0, 30), QTimeZone(3600));

// Month 0 is December of the year before, so month -2 is October 2024 and month -11 is January
// 2024. Day 0 is the last day of the month before: 28 February in 2025, 29 February in the leap
// year 2024. Day 39 of January passes its 31 days by 8 and gives 8 February.
TEST(WindowBounds, MonthsAndDaysOutsideTheirRangeCarryOver) {
    struct Case {
        int y, m, d;
        QDate expected;
    } cases[] = {
        {2025, 0, 1, {2024, 12, 1}},   {2025, -2, 1, {2024, 10, 1}}, {2025, 13, 1, {2026, 1, 1}},
        {2025, 3, 0, {2025, 2, 28}},   {2024, 3, 0, {2024, 2, 29}},  {2025, 3, -6, {2025, 2, 22}},
        {2025, 1, 39, {2025, 2, 8}},   {2025, 1, 24, {2025, 1, 24}}, {2025, -11, 1, {2024, 1, 1}},
    };
    for (const Case& c : cases) {
        const QDateTime bound = utcMidnight(c.y, c.m, c.d);
        EXPECT_EQ(bound, QDateTime(c.expected, QTime(0, 0), Qt::UTC)) << c.y << "-" << c.m << "-" << c.d;
        // QDateTime equality compares instants, so a bound in another time spec could pass the
        // check above. The spec is therefore checked on its own.
        EXPECT_EQ(bound.timeSpec(), Qt::UTC);
    }
}

// The salon's date is 1 March, so last week starts at day 1 - 7 = -6, which is 22 February.
// Counting from the UTC date, 28 February, would give 21 February and move the month starts back
// by one. Three months back is month 3 - 3 = 0, hence 1 December 2024.
TEST(WindowBounds, AppointmentPeriodsStartFromTheSalonsDateAndAllEndIn2030) {
    const std::pair<AppointmentsPeriod, QDate> cases[] = {
        {AppointmentsPeriod::lastWeek, {2025, 2, 22}},
        {AppointmentsPeriod::last3Months, {2024, 12, 1}},
        {AppointmentsPeriod::last6Months, {2024, 9, 1}},
        {AppointmentsPeriod::lastYear, {2024, 3, 1}},
    };
    for (const auto& [period, start] : cases) {
        EXPECT_EQ(appointmentsPeriodStart(period, kFirstMarchPlusOne), QDateTime(start, QTime(0, 0), Qt::UTC))
            << toString(period).toStdString();
    }
    EXPECT_EQ(appointmentsRangeEnd(kFirstMarchPlusOne), utcTime(2030, 1, 1));
}

// A week starts on its Monday: Sunday 9 March goes back six days to the 3rd, while Monday the 3rd
// stays where it is. The longer periods start on the first of a month, so three months before
// February is month -1, November 2024.
TEST(WindowBounds, StatisticsRangesEndAfterTheSalonsDayAndStartByPeriod) {
    const QTimeZone plusOne(3600);
    struct Case {
        StatisticsPeriod period;
        QDate today;
        QDate start;
        QDate end;
    } cases[] = {
        {StatisticsPeriod::currentWeek, {2025, 3, 9}, {2025, 3, 3}, {2025, 3, 10}},  // a Sunday
        {StatisticsPeriod::currentWeek, {2025, 3, 3}, {2025, 3, 3}, {2025, 3, 4}},   // a Monday
        {StatisticsPeriod::currentMonth, {2025, 2, 15}, {2025, 2, 1}, {2025, 2, 16}},
        {StatisticsPeriod::last3Months, {2025, 2, 15}, {2024, 11, 1}, {2025, 2, 16}},
        {StatisticsPeriod::last6Months, {2025, 2, 15}, {2024, 8, 1}, {2025, 2, 16}},
        {StatisticsPeriod::lastYear, {2025, 2, 15}, {2024, 2, 1}, {2025, 2, 16}},
        {StatisticsPeriod::currentMonth, {2025, 12, 31}, {2025, 12, 1}, {2026, 1, 1}},
    };
    for (const Case& c : cases) {
        // 23:30 salon time: the salon's date, already the next day nowhere in UTC terms.
        const StatisticsRange range = resolveStatisticsRange(c.period, QDateTime(c.today, QTime(23, 30), plusOne));
        // The end is the midnight after today, which takes today in whole. On 31 December it
        // carries into the next year, 1 January 2026.
        EXPECT_EQ(range, (StatisticsRange{QDateTime(c.start, QTime(0, 0), Qt::UTC), QDateTime(c.end, QTime(0, 0), Qt::UTC)}))
            << toString(c.period).toStdString() << " on " << c.today.toString().toStdString();
    }
}

// POSIX zone strings count hours west of Greenwich, so "<+05>-5" is UTC+05:00. The zone has to be
// in place before the local times below are built. The bound falls on the first of the month, so
// 31 August less six months is 1 February and never meets a missing 31st.
TEST(WindowBounds, ClientsBoundIsALocalMidnightOfTheDevice) {
    testing_support::ScopedDeviceZone zone("<+05>-5");
    struct Case {
        ClientsPeriod period;
        QDate today;
        std::optional<QDate> since;
    } cases[] = {
        {ClientsPeriod::last6Months, {2025, 8, 31}, QDate(2025, 2, 1)},
        {ClientsPeriod::last6Months, {2025, 1, 15}, QDate(2024, 7, 1)},
        {ClientsPeriod::last6Months, {2025, 3, 10}, QDate(2024, 9, 1)},
        {ClientsPeriod::lastYear, {2025, 3, 10}, QDate(2024, 3, 1)},
        {ClientsPeriod::all, {2025, 3, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto since = clientsPeriodSince(c.period, QDateTime(c.today, QTime(0, 10), Qt::LocalTime));
        ASSERT_EQ(since.has_value(), c.since.has_value());
        // The period without a bound has nothing to compare. The assertion above has already shown
        // that both sides are empty.
        if (!since) continue;
        EXPECT_EQ(*since, QDateTime(*c.since, QTime(0, 0), Qt::LocalTime));
        EXPECT_EQ(since->toUTC().time(), QTime(19, 0)) << "local midnight at UTC+05:00";
    }
}

class WindowQueriesTest : public StateWorld {};

TEST_F(WindowQueriesTest, TheRangeUsesTheSalonsDateNotTheUtcDate) {
    // The salon's clock shows 00:30 on 1 March, so the window opens on 22 February at 00:00. With
    // the UTC date it would open on the 21st and let "before" in.
    clock.setNow(kFirstMarchPlusOne.toUTC());  // 28 February 23:30 UTC
    putSalon({{"timezone", "Africa/Lagos"}});  // UTC+01:00 all year
    putAppointment("in", utc(2025, 2, 22));
    putAppointment("before", utc(2025, 2, 21, 23, 59));
    putAppointment("far", utc(2029, 12, 31, 23, 59));
    // This one lies exactly on the end bound and must stay out, while "far", one minute earlier,
    // is in: the end is exclusive.
    putAppointment("beyond", utc(2030, 1, 1));
    signIn();
    keep(ownerAppointmentsRangeProvider);
    EXPECT_EQ(ids(dataWhen(ownerAppointmentsRangeProvider, [](const auto& l) { return !l.isEmpty(); })),
              (QStringList{"far", "in"}));
}

// The window reaches from day 31 - 7 = 24 up to, but not including, day 31 + 8 = 39, which carries
// to 8 February. "first" sits on the start bound and counts; "tooLate" sits on the end bound and
// does not.
TEST_F(WindowQueriesTest, OnTheThirtyFirstOfJanuaryTheHomeWindowRunsFromThe24thToThe8th) {
    clock.setNow(utcTime(2025, 1, 31, 12));
    putSalon();  // the default zone
    putAppointment("first", utc(2025, 1, 24));
    putAppointment("last", utc(2025, 2, 7, 23, 30));
    putAppointment("tooEarly", utc(2025, 1, 23, 23, 30));
    putAppointment("tooLate", utc(2025, 2, 8));
    signIn();
    keep(ownerHomeAppointmentsProvider);
    EXPECT_EQ(ids(dataWhen(ownerHomeAppointmentsProvider, [](const auto& l) { return !l.isEmpty(); })),
              (QStringList{"last", "first"}));
}

TEST_F(WindowQueriesTest, TheAgendaDayIsTheSelectedDatesOwnDayOnAnyDeviceOffset) {
    putSalon();
    putAppointment("late", utc(2025, 3, 7, 23, 30));  // 23:30 salon time
    putAppointment("early", utc(2025, 3, 7));
    putAppointment("nextDay", utc(2025, 3, 8));
    putAppointment("dayBefore", utc(2025, 3, 6, 23, 59));
    signIn();
    // The offsets are ten hours behind UTC, UTC itself and fourteen hours ahead, again with the
    // POSIX sign reversed.
    for (const char* tz : {"<-10>10", "UTC", "<+14>-14"}) {
        testing_support::ScopedDeviceZone zone(tz);
        keep(agendaDayAppointmentsProvider);
        // At UTC-10:00 this moment is already 01:42 on 8 March in UTC, so the day must come from
        // the local date and not from the converted instant.
        container.set(agendaSelectedDateProvider, QDateTime(QDate(2025, 3, 7), QTime(15, 42), Qt::LocalTime));
        // The two days hold different numbers of appointments, so waiting for a size of 2 or 1
        // cannot be satisfied by the other day's list.
        EXPECT_EQ(ids(dataWhen(agendaDayAppointmentsProvider, [](const auto& l) { return l.size() == 2; })),
                  (QStringList{"late", "early"}))
            << tz;
        // This is the opposite trap: at UTC+14:00, 00:05 on the 8th is still 10:05 on the 7th in
        // UTC.
        container.set(agendaSelectedDateProvider, QDateTime(QDate(2025, 3, 8), QTime(0, 5), Qt::LocalTime));
        EXPECT_EQ(ids(dataWhen(agendaDayAppointmentsProvider, [](const auto& l) { return l.size() == 1; })),
                  QStringList{"nextDay"})
            << tz;
        // The provider is let go while this offset still applies, and the event loop gets a few
        // turns before the next offset begins.
        releaseAll();
        for (int i = 0; i < 3; ++i) drainEvents();
    }
}

// It is 10:00 in the salon, so the appointment is still to come. The ranges include it because
// they end at 00:00 on 8 March and not at the current time.
TEST_F(WindowQueriesTest, AnAppointmentAt2330SalonTimeTodayIsInEveryStatisticsRange) {
    clock.setNow(utcTime(2025, 3, 7, 9));
    putSalon({{"timezone", "Africa/Lagos"}});
    putAppointment("late", utc(2025, 3, 7, 23, 30));
    signIn();
    keep(ownerStatisticsAppointmentsProvider);
    for (StatisticsPeriod period : kStatisticsPeriods) {
        container.set(statisticsPeriodProvider, period);
        EXPECT_EQ(ids(dataWhen(ownerStatisticsAppointmentsProvider, [](const auto& l) { return !l.isEmpty(); })),
                  QStringList{"late"})
            << toString(period).toStdString();
    }
}

}  // namespace
