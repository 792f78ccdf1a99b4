#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/firestore/value.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The chain of a booking of several services or of a pack: the services back to back from the
// start, each given to the first free member who performs it, in the service's ranking.
namespace booking {

// One appointment to write: its service, its member (none when nobody eligible is free) and its
// time, all in the wall-clock time base of appointments.
struct PlannedEntry {
    firestore::Map service;
    std::optional<TeamMemberModel> member;
    QDateTime start;
    QDateTime end;
    int durationMinutes = 0;

    std::optional<QString> memberId() const { return member ? std::optional(member->id()) : std::nullopt; }
};

// The pack's services in stored order, each the first bookable service of that name; a name no
// bookable service has (deleted, renamed or reserved) is booked under that name for 30 minutes
// at the price 0.
QList<firestore::Map> packChain(const firestore::Map& pack, const QList<firestore::Map>& bookable);

// Plans the services one after the other from start. A member is eligible for a service when
// ranked for it (rankedMembers: active, performing it, by its `memberPriority`, then in team
// order) and not unavailable that day; the first eligible member with no overlap among the
// existing appointments and the entries planned before takes it. Touching is not overlapping.
// Throws "invalid-argument" when a service's `duration` is not an integer: such a chain is refused
// whole, before anything is planned.
QList<PlannedEntry> planChain(const QList<firestore::Map>& services, const QList<TeamMemberModel>& team,
                              const QList<AppointmentModel>& existing, const QDateTime& start);

}  // namespace booking
