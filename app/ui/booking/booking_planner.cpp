/*
 * Lays services end to end from a start time and picks a member for each. A pack first goes
 * through packChain, which turns its names into service maps; planChain then walks the list with a
 * moving cursor, and isFree tests a candidate against both the stored appointments and the entries
 * already planned. Nothing is read from or written to the database here, so a plan is only as
 * current as the appointments passed in.
 */
#include "app/ui/booking/booking_planner.h"

#include "app/core/models/member_priority.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/service_entry.h"
#include "app/core/models/service_pack.h"
#include "app/ui/booking/bookable_services.h"

#include <algorithm>

namespace booking {

namespace {

// Both comparisons are strict: a start of 10:30 is not before another's end of 10:30, so 10:00 to
// 10:30 and 10:30 to 11:00 do not clash.
bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& otherStart, const QDateTime& otherEnd) {
    return start < otherEnd && end > otherStart;
}

bool isFree(const TeamMemberModel& member, const QDateTime& start, const QDateTime& end,
            const QList<AppointmentModel>& existing, const QList<PlannedEntry>& planned) {
    const bool booked = std::any_of(existing.begin(), existing.end(), [&](const AppointmentModel& a) {
        return a.assignedMemberId() == member.id() &&
               overlaps(start, end, a.dateTime(), a.dateTime().addSecs(60LL * a.durationMinutes()));
    });
    const bool planning = std::any_of(planned.begin(), planned.end(), [&](const PlannedEntry& e) {
        return e.memberId() == member.id() && overlaps(start, end, e.start, e.end);
    });
    return !booked && !planning;
}

}  // namespace

QList<firestore::Map> packChain(const firestore::Map& pack, const QList<firestore::Map>& bookable) {
    QList<firestore::Map> chain;
    for (const QString& name : ServicePack(pack).services()) {
        // A negative index means no match; the map built instead carries its own duration and
        // price, so planChain can handle it like a stored service.
        const int found = findServiceNamed(bookable, name);
        chain.append(found >= 0 ? bookable.at(found)
                                : firestore::Map{{QStringLiteral("name"), name},
                                                 {QStringLiteral("duration"), int64_t(ServiceEntry::kDefaultDuration)},
                                                 {QStringLiteral("price"), int64_t(0)}});
    }
    return chain;
}

QList<PlannedEntry> planChain(const QList<firestore::Map>& services, const QList<TeamMemberModel>& team,
                              const QList<AppointmentModel>& existing, const QDateTime& start) {
    // Every length is read first, so that a bad one refuses the chain before anything is planned.
    QList<int> minutes;
    for (const firestore::Map& service : services) minutes << storedDuration(service);

    const QString day = calendarDateKey(start.date());
    QList<PlannedEntry> planned;
    QDateTime cursor = start;
    for (qsizetype i = 0; i < services.size(); ++i) {
        // With lengths of 30 and 45 minutes from 10:00, the first service ends at 10:30 and the
        // second at 11:15.
        const QDateTime end = cursor.addSecs(60LL * minutes.at(i));
        PlannedEntry entry{services.at(i), std::nullopt, cursor, end, minutes.at(i)};
        for (const TeamMemberModel& member : rankedMembers(ServiceEntry(services.at(i)), team)) {
            if (!member.unavailableDates().contains(day) && isFree(member, cursor, end, existing, planned)) {
                entry.member = member;
                break;
            }
        }
        // Appended even without a member, and the cursor still advances, so an unassigned service
        // keeps its time in the chain.
        planned.append(std::move(entry));
        cursor = end;
    }
    return planned;
}

}  // namespace booking
