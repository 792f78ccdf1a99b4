#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "app/core/services/database_service.h"
#include "platform/firestore/value.h"

#include <QDateTime>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace booking {

// Whether a trimmed number is a WhatsApp number in international form: "+", a first digit 1 to
// 9, then 6 to 14 digits, nothing else.
bool isWhatsappNumber(const QString& phone);

// A number in that form, as the WhatsApp field's hint and the refusal's example.
inline const QString kExampleNumber = QStringLiteral("+212612345678");

// What one press of "Créer le rendez-vous" books, as the form held it then.
struct BookingOrder {
    SalonModel salon;
    QList<TeamMemberModel> team;        // the active members, by name
    QList<firestore::Map> bookable;     // every service the desk may book
    QList<firestore::Map> services;     // the selected ones, in the order chosen
    std::optional<firestore::Map> pack;
    std::optional<QString> memberId;    // a single service's member
    QDateTime start;                    // the salon's wall clock, as stored
    QString clientName;
    std::optional<QString> phone;       // a verified number, or none
    QDateTime createdAt;                // when it was booked, on the device's clock
};

// A new appointment of the order for one service, created at the order's `createdAt`.
AppointmentModel bookingAppointment(const BookingOrder& order, const QString& id, const firestore::Map& service,
                                    const QDateTime& start, int durationMinutes,
                                    const std::optional<TeamMemberModel>& member);

// Writes the order and returns what it wrote: one appointment for a single service, or the chain
// of a pack or of several services, planned against the day's appointments and written in one
// batch, so that a failure writes nothing. Neither the hour's marking nor the opening hours are
// checked: the owner may book any time. An order without a service or pack writes nothing.
QCoro::Task<QList<AppointmentModel>> writeBooking(BookingOrder order, DatabaseService db);

}  // namespace booking
