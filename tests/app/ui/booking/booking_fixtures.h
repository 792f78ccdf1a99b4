/*
 * Builds in memory the maps and models that the booking tests feed to the form, without reading a
 * database. The salon, its members and the appointments share the salon id "s1", so records from
 * separate calls belong together. Services and packs stay raw maps, while the other records become
 * models. Times are wall-clock digits held as UTC, so a test that goes through wallClock names the
 * same hour in every device zone.
 */
#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/firestore/value.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

// Small records for the booking's tests: services and packs as stored maps, members, a salon
// and the day's appointments.
namespace booking_testing {

using firestore::Array;
using firestore::Map;
using firestore::Value;

inline Array texts(const QStringList& list) {
    Array a;
    for (const QString& s : list) a.emplace_back(s);
    return a;
}

// A service map; a duration or price of none leaves the key out.
inline Map service(const QString& name, const QString& category = {}, std::optional<int> minutes = 30,
                   std::optional<double> price = 100, Map extra = {}) {
    Map s{{"name", name}};
    if (!category.isEmpty()) s["category"] = category;
    if (minutes) s["duration"] = int64_t(*minutes);
    if (price) s["price"] = *price;
    // Extra keys are written last, so one that repeats "price", say, replaces the value set above.
    for (auto& [k, v] : extra) s[k] = v;
    return s;
}

inline Map pack(const QString& name, const QStringList& services, double price) {
    return {{"name", name}, {"services", texts(services)}, {"price", price}};
}

// An empty services list means the member performs every service, and unavailable days are texts
// such as "2026-03-06".
inline TeamMemberModel member(const QString& id, const QString& name, const QStringList& services = {},
                              const QStringList& unavailable = {}, bool active = true) {
    TeamMemberModel::Fields f;
    f.id = id;
    f.salonId = QStringLiteral("s1");
    f.name = name;
    f.assignedServiceNames = services;
    f.unavailableDates = unavailable;
    f.isActive = active;
    return TeamMemberModel(f);
}

// An open weekday entry.
inline Value hours(const QString& open, const QString& close) {
    return Map{{"isOpen", true}, {"open", open}, {"close", close}};
}

// Working hours are keyed by lower-case French weekday, such as "vendredi"; with the default empty
// map no day counts as open.
inline SalonModel salon(QList<Map> services, Map workingHours = {}, QStringList closedDates = {}) {
    SalonModel::Fields f;
    f.id = QStringLiteral("s1");
    f.ownerId = QStringLiteral("o1");
    f.name = QStringLiteral("Salon Nour");
    f.services = std::move(services);
    f.workingHours = std::move(workingHours);
    f.closedDates = std::move(closedDates);
    return SalonModel(f);
}

// A stored appointment of the member, read back as the database gives it (UTC).
inline AppointmentModel appointment(const QString& memberId, const QDateTime& at, int minutes,
                                    const QString& id = QStringLiteral("a1")) {
    Map data{{"salonId", "s1"},
             {"serviceName", "Coupe"},
             {"dateTime", firestore::Timestamp::fromDateTime(at)},
             {"createdAt", firestore::Timestamp::fromDateTime(at.addDays(-1))},
             {"durationMinutes", int64_t(minutes)},
             {"assignedMemberId", memberId}};
    // Going through fromFirestore makes the tests use times as parsed from a stored timestamp.
    return AppointmentModel::fromFirestore(id, data);
}

inline QDateTime wallClock(int y, int mo, int d, int h, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

}  // namespace booking_testing
