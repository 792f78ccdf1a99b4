#pragma once

#include "app/core/forms/service_choice.h"
#include "app/core/models/team_member_model.h"
#include "app/core/services/database_service.h"

#include <QDate>
#include <QDateTime>

// The dialog that adds a team member: name, role, a manager's PIN and the services performed.
class NewMemberForm {
public:
    struct Outcome {
        enum class Kind {
            ignored,  // no name: nothing happens
            invalid,  // messageKey says what to fix
            ready,
        };
        Kind kind = Kind::ignored;
        const char* messageKey = nullptr;
        TeamMemberModel member;
    };

    explicit NewMemberForm(const QList<firestore::Map>& salonServices) : services(salonServices, {}) {}

    QString name;
    QString role = QString(TeamRole::member);
    // Typed for a manager only; a PIN typed before switching back to employee is not stored.
    QString pin;
    ServiceChoice services;

    bool isManager() const { return role == TeamRole::gerant; }

    // A manager's PIN is six digits, stored as its digest (hashPin), never in the clear.
    Outcome save(const QString& salonId, const QDateTime& now) const;
};

// The dialog of a stored member: the services performed and the days away. Its save changes
// those two lists of the member as stored at that moment, by the names and days added and
// removed here, so that changes made meanwhile elsewhere are kept.
class MemberEditForm {
public:
    MemberEditForm(const TeamMemberModel& member, const QList<firestore::Map>& salonServices);

    ServiceChoice services;

    // The days away ("2026-03-07"), in date order.
    QStringList unavailableDates() const;
    void addUnavailableDate(const QDate& date);
    void removeUnavailableDate(const QString& day);

    // Empty when nothing changed.
    QList<DatabaseService::ListEdit> changes() const;

private:
    QStringList m_storedServices;
    QStringList m_storedDates;
    QStringList m_dates;
};
