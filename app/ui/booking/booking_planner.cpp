#include "app/ui/booking/booking_planner.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/salon_model.h"
#include "app/ui/booking/service_maps.h"

#include <algorithm>

namespace booking {

namespace {

// A member's rank for a service: its position in the priority list, after every named one
// when the list does not name it.
constexpr int kUnranked = 999;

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

QList<ChainService> servicesChain(const QList<firestore::Map>& selected) {
    QList<ChainService> chain;
    for (const firestore::Map& service : selected) {
        const QString name = serviceName(service);
        chain.append({service, name.isEmpty() ? QStringLiteral("Service") : name});
    }
    return chain;
}

QList<ChainService> packChain(const firestore::Map& pack, const QList<firestore::Map>& bookable) {
    QList<ChainService> chain;
    for (const QString& name : packServiceNames(pack)) {
        const std::optional<firestore::Map> found = findService(bookable, name);
        chain.append({found.value_or(firestore::Map{{QStringLiteral("name"), name},
                                                    {QStringLiteral("duration"), int64_t(kDefaultDuration)},
                                                    {QStringLiteral("price"), int64_t(0)}}),
                      name});
    }
    return chain;
}

QList<PlannedEntry> planChain(const QList<ChainService>& chain, const QList<TeamMemberModel>& team,
                              const QList<AppointmentModel>& existing, const QDateTime& start) {
    // Read every service first, so that a bad one refuses the chain before anything is planned.
    struct Step {
        const ChainService* service;
        int minutes;
        QStringList priority;
    };
    QList<Step> steps;
    for (const ChainService& c : chain) {
        const FieldReader reader(c.service, QStringLiteral("service"));
        steps.append({&c, serviceDuration(c.service), reader.textList(QStringLiteral("memberPriority"))});
    }

    const QString day = calendarDateKey(start.date());
    QList<PlannedEntry> planned;
    QDateTime cursor = start;
    for (const Step& step : steps) {
        const QDateTime end = cursor.addSecs(60LL * step.minutes);
        QList<TeamMemberModel> eligible;
        std::copy_if(team.begin(), team.end(), std::back_inserter(eligible), [&](const TeamMemberModel& m) {
            return m.isActive() && performs(m, step.service->name) && !m.unavailableDates().contains(day);
        });
        if (!step.priority.isEmpty()) {
            const auto rank = [&](const TeamMemberModel& m) {
                const qsizetype at = step.priority.indexOf(m.name());
                return at < 0 ? kUnranked : int(at);
            };
            std::stable_sort(eligible.begin(), eligible.end(),
                             [&](const TeamMemberModel& a, const TeamMemberModel& b) { return rank(a) < rank(b); });
        }
        const auto chosen = std::find_if(eligible.begin(), eligible.end(), [&](const TeamMemberModel& m) {
            return isFree(m, cursor, end, existing, planned);
        });
        PlannedEntry entry{step.service->service, std::nullopt, cursor, end, step.minutes};
        if (chosen != eligible.end()) entry.member = *chosen;
        planned.append(std::move(entry));
        cursor = end;
    }
    return planned;
}

}  // namespace booking
