// The agenda's geometry and its day layout, without widgets: where a time stands on the grid,
// the span that widens to hold every appointment, block heights, column widths, the current-time
// line, the column of each appointment and the lanes of overlapping ones.

#include "app/ui/agenda/agenda_day_layout.h"
#include "app/ui/agenda/agenda_geometry.h"

#include <gtest/gtest.h>

using namespace agenda;

namespace {

AppointmentModel at(const QString& id, int hour, int minute, int duration = 30,
                    std::optional<QString> member = std::nullopt) {
    AppointmentModel::Fields f;
    f.id = id;
    f.serviceName = QStringLiteral("Coupe");
    f.dateTime = QDateTime(QDate(2026, 1, 15), QTime(hour, minute), Qt::UTC);
    f.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    f.durationMinutes = duration;
    f.assignedMemberId = std::move(member);
    return AppointmentModel(f);
}

TeamMemberModel member(const QString& id, bool active = true) {
    TeamMemberModel::Fields f;
    f.id = id;
    f.name = id + QStringLiteral(" Alaoui");
    f.isActive = active;
    return TeamMemberModel(f);
}

struct Placed {
    int column;
    int lane;
    int lanes;
    bool operator==(const Placed&) const = default;
};
std::map<QString, Placed> placed(const AgendaDayLayout& day) {
    std::map<QString, Placed> out;
    for (const AgendaBlock& b : day.blocks) out[b.appointment.id()] = {b.column, b.lane, b.lanes};
    return out;
}

}  // namespace

TEST(AgendaGeometry, TheSpanWidensToHoldEveryAppointmentWhole) {
    const struct {
        int hour, minute, duration;
        int firstHour, lastHour;
        int top;  // of the block, on the widened grid
    } cases[] = {
        {10, 0, 60, 8, 20, 260},    // inside 08:00-20:00: the least span
        {8, 0, 30, 8, 20, 20},      // on the first line
        {7, 55, 30, 7, 20, 130},    // once hidden above the grid, now in its own row
        {7, 45, 30, 7, 20, 110},
        {0, 0, 30, 0, 20, 20},      // midnight
        {19, 30, 30, 8, 20, 1400},  // ends at 20:00
        {20, 30, 30, 8, 20, 1520},  // ends at 21:00: the last row holds it
        {20, 45, 30, 8, 21, 1550},  // runs past 21:00
        {20, 50, 10, 8, 21, 1560},  // short, but drawn 14 minutes high
        {23, 30, 60, 8, 23, 1880},  // runs past midnight: the day's last row is enough
        {23, 55, 5, 8, 23, 1930},
        {10, 0, 100000, 8, 23, 260},  // an absurd length stops at midnight
    };
    for (const auto& c : cases) {
        const AppointmentModel a = at("a", c.hour, c.minute, c.duration);
        const AgendaSpan span = AgendaSpan::holding({a});
        SCOPED_TRACE(QStringLiteral("%1:%2 for %3").arg(c.hour).arg(c.minute).arg(c.duration).toStdString());
        EXPECT_EQ(span, (AgendaSpan{c.firstHour, c.lastHour}));
        const int top = yOfMinute(minuteOfDay(a.dateTime()), span);
        EXPECT_EQ(top, c.top);
        // The block lies in the span's rows, up to midnight.
        const int end = std::min(kMinutesPerDay, minuteOfDay(a.dateTime()) + drawnMinutes(c.duration));
        EXPECT_GE(top, yOfMinute(span.firstMinute(), span));
        EXPECT_LE(yOfMinute(end, span), yOfMinute(span.endMinute(), span));
    }
    EXPECT_EQ(AgendaSpan::holding({}), (AgendaSpan{8, 20}));
    EXPECT_EQ(gridHeight(AgendaSpan{}), 20 + 13 * 120 + 20);
    // Both ends widen for one day.
    EXPECT_EQ(AgendaSpan::holding({at("early", 6, 30), at("late", 22, 0)}), (AgendaSpan{6, 22}));
}

TEST(AgendaGeometry, BlocksAreTwoPixelsAMinuteAndNeverShorterThan28) {
    const std::pair<int, int> cases[] = {{10, 28}, {14, 28}, {15, 30}, {90, 180}, {0, 28}, {-20, 28}};
    for (const auto& [duration, height] : cases) EXPECT_EQ(blockHeight(duration), height) << duration;
}

TEST(AgendaGeometry, ColumnsShareTheGridsOwnWidthAndStopAt280) {
    const struct {
        int available, columns;
        double width;
    } cases[] = {
        {1000, 4, 280},    // 250 each would be too narrow: the grid scrolls
        {1400, 4, 350},    // the whole width, not 10 px more
        {1003, 3, 334.3333333333333},
        {900, 1, 900},
        {200, 1, 280},
        {1400, 0, 1400},   // no member: one column
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(columnWidth(c.available, c.columns), c.width) << c.available;
}

TEST(AgendaGeometry, TheCurrentTimeLineStandsOnTheDevicesTimeOfItsToday) {
    const QDate today(2026, 1, 15);
    const auto local = [&](int h, int m) { return QDateTime(today, QTime(h, m), Qt::LocalTime); };
    const AgendaSpan standard;
    EXPECT_EQ(markerY(local(10, 30), today, standard), 20 + 150 * 2);  // on 10:30's place, not 4 minutes early
    EXPECT_EQ(markerY(local(8, 0), today, standard), 20);
    EXPECT_EQ(markerY(local(21, 0), today, standard), 20 + 13 * 120);  // the end of the last row
    EXPECT_EQ(markerY(local(21, 1), today, standard), std::nullopt);
    EXPECT_EQ(markerY(local(7, 59), today, standard), std::nullopt);
    EXPECT_EQ(markerY(local(7, 59), today, AgendaSpan{7, 20}), 20 + 59 * 2);  // a widened day shows it
    EXPECT_EQ(markerY(local(10, 30), today.addDays(1), standard), std::nullopt);  // another date never
    EXPECT_EQ(markerY(local(10, 30), today.addDays(-1), standard), std::nullopt);
    // The device's clock, whatever zone the instant was given in.
    EXPECT_EQ(markerY(local(10, 30).toUTC(), today, standard), 20 + 150 * 2);
}

TEST(AgendaDayLayout, EachAppointmentGoesToItsActiveMembersColumnElseTheFirst) {
    const QList<TeamMemberModel> team{member("salma"), member("imane", false), member("nora")};
    const QList<AppointmentModel> day{at("mine", 10, 0, 30, "salma"),   at("noras", 10, 0, 30, "nora"),
                                      at("inactive", 11, 0, 30, "imane"), at("unknown", 12, 0, 30, "gone"),
                                      at("nobody", 13, 0, 30)};
    const AgendaDayLayout layout = AgendaDayLayout::of(team, day);
    ASSERT_EQ(layout.members.size(), 2);
    EXPECT_EQ(layout.members[0].id(), "salma");
    EXPECT_EQ(layout.members[1].id(), "nora");
    EXPECT_EQ(layout.columnCount(), 2);
    const auto p = placed(layout);
    for (const char* first : {"mine", "inactive", "unknown", "nobody"}) EXPECT_EQ(p.at(first).column, 0) << first;
    EXPECT_EQ(p.at("noras").column, 1);

    // Without an active member: one column holds the whole day.
    for (const QList<TeamMemberModel>& none : {QList<TeamMemberModel>{}, QList<TeamMemberModel>{member("imane", false)}}) {
        const AgendaDayLayout single = AgendaDayLayout::of(none, day);
        EXPECT_TRUE(single.members.isEmpty());
        EXPECT_EQ(single.columnCount(), 1);
        EXPECT_EQ(single.blocks.size(), size_t(day.size()));
        for (const AgendaBlock& b : single.blocks) EXPECT_EQ(b.column, 0);
    }
}

TEST(AgendaDayLayout, OverlappingAppointmentsOfAColumnStandSideBySide) {
    const QList<TeamMemberModel> team{member("salma"), member("nora")};
    const struct {
        const char* name;
        QList<AppointmentModel> day;
        std::map<QString, Placed> expected;
    } cases[] = {
        {"one after the other",
         {at("a", 10, 0, 60, "salma"), at("b", 11, 0, 30, "salma")},
         {{"a", {0, 0, 1}}, {"b", {0, 0, 1}}}},
        {"two at once, then one alone",
         {at("a", 10, 0, 60, "salma"), at("b", 10, 30, 30, "salma"), at("c", 11, 0, 30, "salma")},
         {{"a", {0, 0, 2}}, {"b", {0, 1, 2}}, {"c", {0, 0, 1}}}},
        {"a chain shares one group; a freed lane is used again",
         {at("a", 10, 0, 45, "salma"), at("b", 10, 30, 45, "salma"), at("c", 11, 0, 30, "salma")},
         {{"a", {0, 0, 2}}, {"b", {0, 1, 2}}, {"c", {0, 0, 2}}}},
        {"three at once",
         {at("a", 10, 0, 30, "salma"), at("b", 10, 0, 60, "salma"), at("c", 10, 15, 30, "salma")},
         {{"b", {0, 0, 3}}, {"a", {0, 1, 3}}, {"c", {0, 2, 3}}}},
        {"a short one is as long as it is drawn",
         {at("a", 10, 0, 10, "salma"), at("b", 10, 10, 30, "salma")},
         {{"a", {0, 0, 2}}, {"b", {0, 1, 2}}}},
        {"other columns do not count",
         {at("a", 10, 0, 60, "salma"), at("b", 10, 0, 60, "nora")},
         {{"a", {0, 0, 1}}, {"b", {1, 0, 1}}}},
        {"an unassigned one overlaps the first member's",
         {at("a", 10, 0, 60, "salma"), at("b", 10, 30, 30)},
         {{"a", {0, 0, 2}}, {"b", {0, 1, 2}}}},
    };
    for (const auto& c : cases) {
        // The day list comes latest first; the layout does not depend on it.
        QList<AppointmentModel> latestFirst = c.day;
        std::reverse(latestFirst.begin(), latestFirst.end());
        EXPECT_EQ(placed(AgendaDayLayout::of(team, latestFirst)), c.expected) << c.name;
    }
}
