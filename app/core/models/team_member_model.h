#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace TeamRole {
inline constexpr QLatin1StringView member{"member"};
inline constexpr QLatin1StringView gerant{"gerant"};  // a manager, who has a PIN
}  // namespace TeamRole

// One person of the salon's team, a document of the salon's sub-collection `teamMembers`.
// Appointments, services and the booking refer to members by `name`.
class TeamMemberModel {
public:
    struct Fields {
        QString id;  // empty for a member not stored yet
        QString salonId;
        QString name;
        QString role = QString(TeamRole::member);
        QString pinHash;  // hashPin() of a manager's PIN; empty for a member
        std::optional<QString> phone;
        bool isActive = true;
        RecordTime createdAt;
        QStringList unavailableDates;  // "2025-03-07"
        QMap<QString, QStringList> unavailableSlots;
        QStringList assignedServiceNames;
        std::optional<QString> photoUrl;

        bool operator==(const Fields&) const = default;
    };

    TeamMemberModel() = default;
    explicit TeamMemberModel(Fields fields) : m(std::move(fields)) {}

    // Fails with "invalid-argument" when a key holds another type than its own.
    static TeamMemberModel fromFirestore(const QString& id, const firestore::Map& data);
    static TeamMemberModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }
    // The document of a new member. `phone` is written even when absent, as null.
    firestore::Map toMap() const;

    const QString& id() const { return m.id; }
    const QString& salonId() const { return m.salonId; }
    const QString& name() const { return m.name; }
    const QString& role() const { return m.role; }
    const QString& pinHash() const { return m.pinHash; }
    const std::optional<QString>& phone() const { return m.phone; }
    bool isActive() const { return m.isActive; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }
    const QStringList& unavailableDates() const { return m.unavailableDates; }
    const QMap<QString, QStringList>& unavailableSlots() const { return m.unavailableSlots; }
    const QStringList& assignedServiceNames() const { return m.assignedServiceNames; }
    const std::optional<QString>& photoUrl() const { return m.photoUrl; }

    const Fields& fields() const { return m; }

    bool operator==(const TeamMemberModel&) const = default;

private:
    Fields m;
};
