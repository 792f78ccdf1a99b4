/*
 * Ranks the team for one service and works out the priority list that results from moving a member
 * in it. rankedMembers filters the team with performsService, and movedPriority moves names within
 * that ranking, so a step counts ranked members only. The service is not changed; the new list is
 * returned.
 */
#include "app/core/models/member_priority.h"

#include <algorithm>
#include <limits>

bool performsService(const TeamMemberModel& member, const QString& serviceName) {
    return member.assignedServiceNames().isEmpty() || member.assignedServiceNames().contains(serviceName);
}

QList<TeamMemberModel> rankedMembers(const ServiceEntry& service, const QList<TeamMemberModel>& team) {
    const QString name = service.name();
    const QStringList priority = service.memberPriority();
    QList<std::pair<qsizetype, TeamMemberModel>> ranked;
    for (const TeamMemberModel& member : team) {
        if (!member.isActive() || !performsService(member, name)) continue;
        qsizetype place = priority.indexOf(member.name());
        if (place < 0 && !member.id().isEmpty()) place = priority.indexOf(member.id());
        // Unlisted members share the largest place, so they sort after every listed one; the
        // stable sort below then keeps them in team order.
        ranked.append({place < 0 ? std::numeric_limits<qsizetype>::max() : place, member});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TeamMemberModel> members;
    members.reserve(ranked.size());
    for (auto& [place, member] : ranked) members.append(std::move(member));
    return members;
}

std::optional<QStringList> movedPriority(const ServiceEntry& service, const QList<TeamMemberModel>& team,
                                         const QString& memberName, int step) {
    QStringList names;
    for (const TeamMemberModel& member : rankedMembers(service, team)) names << member.name();
    const qsizetype from = names.indexOf(memberName);
    const qsizetype to = from + step;
    // The test on from is needed by itself: an unknown name gives -1, and a step of +1 would make
    // to a valid 0.
    if (from < 0 || to < 0 || to >= names.size()) return std::nullopt;
    names.swapItemsAt(from, to);
    names.removeDuplicates();
    return names;
}
