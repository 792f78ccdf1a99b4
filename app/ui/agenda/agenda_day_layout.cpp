#include "app/ui/agenda/agenda_day_layout.h"

#include <QHash>
#include <algorithm>

namespace agenda {

namespace {

// Gives each block of one column, sorted by start, the first lane free at its start. Blocks that
// overlap one another, directly or through others, form a group whose blocks share its width.
void assignLanes(std::vector<AgendaBlock>::iterator first, std::vector<AgendaBlock>::iterator last) {
    std::vector<int> laneEnds;  // of the current group
    auto group = first;
    int groupEnd = 0;
    const auto closeGroup = [&](std::vector<AgendaBlock>::iterator end) {
        for (auto it = group; it != end; ++it) it->lanes = int(laneEnds.size());
        laneEnds.clear();
        group = end;
    };
    for (auto it = first; it != last; ++it) {
        if (it != group && it->startMinute >= groupEnd) closeGroup(it);
        const int end = it->startMinute + it->drawnMinutes;
        const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                       [&](int laneEnd) { return laneEnd <= it->startMinute; });
        it->lane = int(free - laneEnds.begin());
        if (free == laneEnds.end()) laneEnds.push_back(end);
        else *free = end;
        groupEnd = it == group ? end : std::max(groupEnd, end);
    }
    closeGroup(last);
}

}  // namespace

AgendaDayLayout AgendaDayLayout::of(const QList<TeamMemberModel>& team, const QList<AppointmentModel>& day) {
    AgendaDayLayout layout;
    QHash<QString, int> columnOf;
    for (const TeamMemberModel& member : team) {
        if (!member.isActive()) continue;
        columnOf.insert(member.id(), int(layout.members.size()));
        layout.members.append(member);
    }
    layout.span = AgendaSpan::holding(day);
    layout.blocks.reserve(size_t(day.size()));
    for (const AppointmentModel& a : day) {
        AgendaBlock block;
        block.appointment = a;
        block.column = a.assignedMemberId() ? columnOf.value(*a.assignedMemberId(), 0) : 0;
        block.startMinute = minuteOfDay(a.dateTime());
        block.drawnMinutes = drawnMinutes(a.durationMinutes());
        layout.blocks.push_back(std::move(block));
    }
    // Within a column, earlier first, and of two at once the longer first, so it takes the first lane.
    std::stable_sort(layout.blocks.begin(), layout.blocks.end(), [](const AgendaBlock& x, const AgendaBlock& y) {
        if (x.column != y.column) return x.column < y.column;
        if (x.startMinute != y.startMinute) return x.startMinute < y.startMinute;
        return x.drawnMinutes > y.drawnMinutes;
    });
    for (auto first = layout.blocks.begin(); first != layout.blocks.end();) {
        const auto last = std::find_if(first, layout.blocks.end(),
                                       [&](const AgendaBlock& b) { return b.column != first->column; });
        assignLanes(first, last);
        first = last;
    }
    return layout;
}

}  // namespace agenda
