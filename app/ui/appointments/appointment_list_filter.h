#pragma once

#include "app/core/models/appointment_model.h"

#include <QList>
#include <QString>
#include <deque>
#include <vector>

// The status filter values of the appointment list: every appointment, or one status.
namespace AppointmentStatusFilter {
inline constexpr QLatin1StringView all{"all"};
}

// What the appointment list shows of the period's appointments: those whose client name, or
// else whose service name, holds the search text (trimmed, in any letter case; accents count),
// with the chosen status ("all" keeps every status, an unknown one included), newest first.
// The period's list is indexed once when it arrives, and a search that extends one made before
// looks only among that one's results, so typing a name costs little more than its first letter.
class AppointmentListFilter {
public:
    void setAppointments(const QList<AppointmentModel>& period);
    // The period's appointments, before search and status.
    int total() const { return int(m_appointments.size()); }

    QList<AppointmentModel> filtered(const QString& search, const QString& status);

private:
    struct Keys {
        QString client;   // lower case; empty without a client name
        QString service;  // lower case
    };
    // The positions in m_appointments that one search kept.
    struct Result {
        QString query;
        QString status;
        std::vector<int> kept;
    };

    const Result& resultFor(const QString& query, const QString& status);

    QList<AppointmentModel> m_appointments;  // newest first
    std::vector<Keys> m_keys;                // by position in m_appointments
    std::deque<Result> m_recent;             // the last searches, the newest last
};
