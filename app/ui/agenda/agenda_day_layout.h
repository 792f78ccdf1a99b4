#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/team_member_model.h"
#include "app/ui/agenda/agenda_geometry.h"

#include <QList>
#include <vector>

namespace agenda {

// One appointment placed on the grid: its column, and its lane among the appointments of its
// column that overlap it (side by side, so that none hides another).
struct AgendaBlock {
    AppointmentModel appointment;
    int column = 0;
    int lane = 0;
    int lanes = 1;  // lanes of its group of overlapping appointments
    int startMinute = 0;
    int drawnMinutes = 0;
};

// A day of the agenda laid out: a column per active member, in the team's order (one column
// without a member when none is active), the hours the grid shows, and every appointment of the
// day in a column and a lane. An appointment goes to its member's column; one without a member,
// or whose member is inactive or unknown, goes to the first column.
struct AgendaDayLayout {
    QList<TeamMemberModel> members;  // the active ones
    AgendaSpan span;
    std::vector<AgendaBlock> blocks;  // by column, then by start

    static AgendaDayLayout of(const QList<TeamMemberModel>& team, const QList<AppointmentModel>& day);
    int columnCount() const { return std::max(1, int(members.size())); }
};

}  // namespace agenda
