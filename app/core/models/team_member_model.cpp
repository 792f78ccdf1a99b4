/*
 * Converts a team member between its Firestore document and the Fields record. Reading goes
 * through one FieldReader, which checks types and supplies the defaults, and writing builds the
 * whole map again from the record. A key added to one direction needs its counterpart in the
 * other, or the value is lost on a round trip.
 */
#include "app/core/models/team_member_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"

using firestore::Map;
using firestore::Value;

namespace {

// A map of day to a list of time slots; every day must hold a list of texts, null included.
QMap<QString, QStringList> readSlots(const FieldReader& r) {
    const QString key = QStringLiteral("unavailableSlots");
    QMap<QString, QStringList> byDay;
    // The days' lists are nested values, so each is read with textsIn under the name of the whole
    // field.
    for (const auto& [day, times] : r.map(key)) byDay.insert(day, r.textsIn(key, times));
    return byDay;
}

}  // namespace

TeamMemberModel TeamMemberModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("TeamMemberModel"));
    // The id comes from the document, not from its keys, and toMap does not write it back. A
    // document without `role` or `isActive` reads as an active plain member.
    return TeamMemberModel(Fields{
        .id = id,
        .salonId = r.text("salonId"),
        .name = r.text("name"),
        .role = r.text("role", QString(TeamRole::member)),
        .pinHash = r.text("pinHash"),
        .phone = r.optionalText("phone"),
        .isActive = r.boolean("isActive", true),
        .createdAt = r.localTime("createdAt"),
        .unavailableDates = r.textList("unavailableDates"),
        .unavailableSlots = readSlots(r),
        .assignedServiceNames = r.textList("assignedServiceNames"),
        .photoUrl = r.optionalText("photoUrl"),
    });
}

Map TeamMemberModel::toMap() const {
    Map byDay;
    for (auto it = m.unavailableSlots.begin(); it != m.unavailableSlots.end(); ++it) {
        byDay[it.key()] = textArray(it.value());
    }
    Map out{
        {"salonId", m.salonId},
        {"name", m.name},
        {"role", m.role},
        {"pinHash", m.pinHash},
        {"phone", m.phone ? Value(*m.phone) : Value()},
        {"isActive", m.isActive},
        {"createdAt", m.createdAt.stamp},
        {"unavailableDates", textArray(m.unavailableDates)},
        {"unavailableSlots", byDay},
        {"assignedServiceNames", textArray(m.assignedServiceNames)},
    };
    // Kept out of the fixed list above, where an absent `phone` is stored as null.
    putIfSet(out, "photoUrl", m.photoUrl);
    return out;
}
