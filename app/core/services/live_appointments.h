#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/services/record_lists.h"
#include "platform/firestore/firestore.h"

#include <qcoro/qcorotask.h>
#include <variant>
#include <vector>

// The appointments of one live query for one subscriber, latest first, each with its client's
// contact details. An appointment's private contact is read once, when the appointment first
// appears, together with the other contacts of that result in one read; a later change of the
// appointment reuses it (and reads it again only when it was missing). An appointment that carries
// its client's name or phone needs none; one of a registered client whose details were read for
// another of their appointments takes those, without a read. A contact that cannot be read leaves
// its appointment without details.
class LiveAppointments {
public:
    explicit LiveAppointments(firestore::Firestore& db);
    LiveAppointments(const LiveAppointments&) = delete;
    LiveAppointments& operator=(const LiveAppointments&) = delete;

    // Applies one result of the query and joins the contacts it needs.
    QCoro::Task<LiveList<AppointmentModel>> next(firestore::QuerySnapshot snapshot);

    // Forgets every contact read, so that details read under one account are never shown to the
    // next one (sign-out).
    static void forgetContacts();

private:
    // An added or modified appointment of a result: its fields, completed with its contact before
    // its record is made, or why they cannot be read.
    using Reading = std::variant<std::shared_ptr<AppointmentModel::Fields>, async::CloudError>;

    // Joins the details known without a read; false when the appointment's contact is needed. Safe
    // from any thread while no contact is remembered.
    static bool joinKnownContact(AppointmentModel::Fields& a);
    // Reads the contacts at paths (one for each place in waiting, in its order) of the appointments
    // at those places of readings, and joins them. The paths are taken: a year's are not copied.
    QCoro::Task<> readContacts(std::vector<Reading>& readings, const std::vector<size_t>& waiting, std::vector<QString> paths);

    firestore::Firestore& m_db;
    LiveRecords<AppointmentModel> m_live;
};
