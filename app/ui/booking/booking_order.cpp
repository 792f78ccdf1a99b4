/*
 * Turns one order into appointment records and stores them. A lone service goes straight to a
 * single write with the member the form chose, while a pack or several services are first laid out
 * by planChain against the appointments already stored for that day. Both paths build their
 * records through bookingAppointment, so client, salon and status are filled in the same way.
 */
#include "app/ui/booking/booking_order.h"

#include "app/core/models/field_reader.h"
#include "app/core/services/database_service.h"
#include "app/ui/booking/booking_planner.h"
#include "app/ui/booking/bookable_services.h"
#include "app/core/models/service_entry.h"

#include <QRegularExpression>

namespace booking {

// The pattern is anchored at both ends, so a space or a trailing letter fails the whole text.
// +212612345678 has 12 digits and passes, while +0612345678 fails on its first digit.
bool isWhatsappNumber(const QString& phone) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("\\+[1-9][0-9]{6,14}")));
    return pattern.match(phone).hasMatch();
}

AppointmentModel bookingAppointment(const BookingOrder& order, const QString& id, const firestore::Map& service,
                                    const QDateTime& start, int durationMinutes,
                                    const std::optional<TeamMemberModel>& member) {
    AppointmentModel::Fields f;
    f.id = id;
    // The phone alone decides the walk-in id; an order with only a name gets an empty client id.
    f.clientId = order.phone ? QString(kWalkInClientId) : QString();
    f.salonId = order.salon.id();
    f.salonName = order.salon.name();
    // Stored under the name it was shown by, `title` included.
    f.serviceName = ServiceEntry(service).name();
    f.price = storedPrice(service);
    f.dateTime = RecordTime(start);
    f.status = QString(AppointmentStatus::upcoming);
    // Taken from the order, not from the clock, so the entries of a chain share one creation time.
    f.createdAt = RecordTime(order.createdAt);
    f.durationMinutes = durationMinutes;
    f.clientName = order.clientName;
    f.clientPhone = order.phone;
    if (member) {
        f.assignedMemberId = member->id();
        f.assignedMemberName = member->name();
    }
    return AppointmentModel(std::move(f));
}

QCoro::Task<QList<AppointmentModel>> writeBooking(BookingOrder order, DatabaseService db) {
    // A pack outranks selected services here and below, so an order holding both books the pack.
    if (!order.pack && order.services.isEmpty()) co_return {};
    if (!order.pack && order.services.size() == 1) {
        const firestore::Map& service = order.services.front();
        // Stays empty when no member was chosen or the team does not hold the id; the appointment
        // is then unassigned.
        std::optional<TeamMemberModel> member;
        for (const TeamMemberModel& m : order.team)
            if (order.memberId == m.id()) member = m;
        const QList<AppointmentModel> single{
            bookingAppointment(order, db.newAppointmentId(), service, order.start, storedDuration(service), member)};
        QCoro::Task<> write = db.createAppointment(single.front());
        co_await std::move(write);
        co_return single;
    }

    // Everything is read and planned before the one write.
    const QList<firestore::Map> services = order.pack ? packChain(*order.pack, order.bookable) : order.services;
    // A failed read throws out of the coroutine here, before any write has started.
    QCoro::Task<QList<AppointmentModel>> read = db.getSalonAppointmentsForDate(order.salon.id(), order.start);
    const QList<AppointmentModel> existing = co_await std::move(read);
    QList<AppointmentModel> chain;
    for (const PlannedEntry& entry : planChain(services, order.team, existing, order.start))
        chain.append(bookingAppointment(order, db.newAppointmentId(), entry.service, entry.start,
                                        entry.durationMinutes, entry.member));
    QCoro::Task<> write = db.createAppointments(chain);
    co_await std::move(write);
    co_return chain;
}

}  // namespace booking
