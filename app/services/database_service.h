#pragma once

#include "app/models/appointment_model.h"
#include "app/models/salon_model.h"
#include "app/models/team_member_model.h"
#include "platform/async/stream.h"
#include "platform/firestore/firestore.h"

#include <QDateTime>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// Reads and writes of the salon's documents. Live lists are streams that deliver a new value
// whenever the matching documents change; one-shot operations are tasks. Any view may create its
// own: all instances share the two caches of clients' details.
class DatabaseService {
public:
    // Over the application's document database client.
    DatabaseService();

    // --- Salon and team ---
    // The owner's salon (the first by document id when there are several), or none.
    async::Stream<std::optional<SalonModel>> getOwnerSalon(const QString& userId) const;
    // The salon's team members by name, by character code.
    async::Stream<QList<TeamMemberModel>> getTeamMembers(const QString& salonId) const;
    // Replaces one key of an existing salon document.
    QCoro::Task<> updateSalonField(const QString& salonId, const QString& key,
                                   const firestore::Value& value) const;
    // Writes the keys the salon screens own, merged into the stored document; the keys other
    // writers own keep their stored values. Fails, writing nothing, when a service has no text
    // `category`.
    QCoro::Task<> saveSalon(const SalonModel& salon) const;

    // --- Appointments ---
    // The appointments from start (included) to end (excluded), joined with their private
    // contact, latest first.
    async::Stream<QList<AppointmentModel>> streamSalonAppointmentsForRange(const QString& salonId,
                                                                          const QDateTime& start,
                                                                          const QDateTime& end) const;
    // The appointments of date's own calendar day (UTC midnight to UTC midnight, the time base
    // of appointment times), earliest first, without the cancelled ones and without contacts.
    QCoro::Task<QList<AppointmentModel>> getSalonAppointmentsForDate(const QString& salonId,
                                                                     const QDateTime& date) const;
    // The month's completed appointments, counted by the database (month 1 to 12).
    QCoro::Task<int64_t> getMonthlyCompletedCount(const QString& salonId, int year, int month) const;
    // The sum of `price` of the month's completed appointments.
    QCoro::Task<double> getMonthlyRevenue(const QString& salonId, int year, int month) const;
    // The public document and, when there are contact details, the private contact, together.
    QCoro::Task<> createAppointment(const AppointmentModel& appointment) const;
    QCoro::Task<> updateAppointmentStatus(const QString& appointmentId, const QString& status) const;
    QCoro::Task<> assignAppointment(const QString& appointmentId, const QString& memberId,
                                    const QString& memberName) const;

    // --- Clients ---
    // The client's WhatsApp number, else phone, trimmed; none for a walk-in, an unknown user or
    // blank numbers.
    QCoro::Task<std::optional<QString>> getClientPhone(const QString& clientId) const;
    // Empties both caches of clients' details. Called at sign-out, so that details read under
    // one account are never shown to the next one.
    static void clearUserCache();

private:
    QCoro::Task<std::optional<firestore::Map>> getCachedUserData(const QString& clientId) const;
    QCoro::Task<QList<AppointmentModel>> enrichWithPrivate(firestore::QuerySnapshot snapshot) const;
    QCoro::Task<AppointmentModel> enrichOne(AppointmentModel appointment) const;
    firestore::Query completedInMonth(const QString& salonId, int year, int month) const;

    firestore::Firestore* m_db;
};
