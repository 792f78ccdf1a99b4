#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/firestore/value.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The chain of a booking of several services or of a pack: the services back to back from the
// start, each given to the first free member who performs it, in the service's priority order.
namespace booking {

// One service of a chain with the name its members are found by.
struct ChainService {
    firestore::Map service;
    QString name;
};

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

// The selected services in the order chosen; a service without a name is found as "Service".
QList<ChainService> servicesChain(const QList<firestore::Map>& selected);
// The pack's services in stored order, each the first bookable service of that name; a name no
// bookable service has (deleted, renamed or reserved) is booked under that name for 30 minutes
// at the price 0.
QList<ChainService> packChain(const firestore::Map& pack, const QList<firestore::Map>& bookable);

// Plans the chain from start. A member is eligible for a service when active, performing it and
// not unavailable that day; eligible members are tried by their rank in the service's
// `memberPriority` (names; a member it does not name comes after, and equal ranks keep team
// order), and the first with no overlap among the existing appointments and the entries planned
// before is chosen. Touching is not overlapping. Throws "invalid-argument" when a service's
// `duration` is not an integer or its `memberPriority` not a list of texts: such a chain is
// refused whole.
QList<PlannedEntry> planChain(const QList<ChainService>& chain, const QList<TeamMemberModel>& team,
                              const QList<AppointmentModel>& existing, const QDateTime& start);

}  // namespace booking
