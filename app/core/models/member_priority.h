#pragma once

#include "app/core/models/service_entry.h"
#include "app/core/models/team_member_model.h"

#include <QList>
#include <QStringList>
#include <optional>

// The order in which team members are proposed for a service, kept in the service's
// `memberPriority` as members' names, first preferred.

// Whether the member performs the service: its name is among the member's assigned services, or
// the member has none assigned (then it performs every service).
bool performsService(const TeamMemberModel& member, const QString& serviceName);

// The active members who perform the service, in their ranking: those the priority lists by
// their place there (older data lists members by id, which counts the same), then the others in
// team order.
QList<TeamMemberModel> rankedMembers(const ServiceEntry& service, const QList<TeamMemberModel>& team);

// The service's new `memberPriority` once the named member moved one place up (step -1) or down
// (+1) in its ranking: every ranked member's name, in the new order, so that members not shown
// any more (inactive, unassigned, removed) leave the list. None when the member is not ranked or
// would leave the ranking.
std::optional<QStringList> movedPriority(const ServiceEntry& service, const QList<TeamMemberModel>& team,
                                         const QString& memberName, int step);
