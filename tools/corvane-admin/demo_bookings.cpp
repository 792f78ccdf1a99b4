// Bookings: each appointment with its private contact document, committed together.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/appointment_model.h"

#include <algorithm>
#include <iterator>

namespace admin {

using firestore::Array;
using firestore::Map;

// Every choice is drawn from the builder's shared sequence, so adding, dropping or moving a draw
// changes everything planned after it. Services and clients must already be planned, and each
// service needs at least one assigned member, because an index cannot be drawn from an empty list.
void DemoBuilder::addAppointments(int count) {
    const QDate today = m_now.date();
    for (int i = 0; i < count; ++i) {
        // A Sunday moves to the Monday after it, so a draw of 30 can land 31 days ahead.
        QDate day = today.addDays(between(-60, 30));
        while (day.dayOfWeek() == Qt::Sunday) day = day.addDays(1);  // closed on Sundays
        const QTime start(between(10, 17), 15 * between(0, 3));
        const Map& service = m_services[between(0, int(m_services.size()) - 1)];
        const Array& members = service.at("assignedMembers").toArray();
        const QString member = members[between(0, int(members.size()) - 1)].toString();
        const Client& client = m_clients[between(0, int(m_clients.size()) - 1)];
        // Bookings hold the salon's wall clock as a UTC instant.
        const QDateTime at(day, start, Qt::UTC);
        const bool past = at < m_now;
        QString status = QString(past ? (chance(0.85) ? AppointmentStatus::completed
                                                      : AppointmentStatus::cancelled)
                                      : (chance(0.92) ? AppointmentStatus::upcoming
                                                      : AppointmentStatus::cancelled));
        // A booking cannot have been made in the future: one 20 days ahead, drawn as made 5 days
        // before, would be dated 15 days from now and is held to an hour ago instead.
        const QDateTime createdAt = std::min(at.addDays(-between(1, 14)), m_now.addSecs(-3600));
        writeBooking(booking(service, client, member, at, status, createdAt), client);
    }
}

// Today's agenda as a busy day shows it: every member booked, some bookings overlapping in
// one member's column, an early bride before 08:00 and evening clients after 20:00, one
// booking nobody is assigned to, and payments made online. The last open day before today
// adds a booking of each status, one of them a status another program wrote, so the list
// of the week shows them all. Fixed choices, not drawn: the rest of the salon stays as seeded.
void DemoBuilder::addDemoDay() {
    struct DayBooking {
        int hour, minute;
        const char* service;
        const char* member;  // none: not assigned
        const char* paymentStatus = nullptr;
    };
    const DayBooking today[] = {
        {7, 0, "Maquillage soirée", "Imane"},
        {7, 30, "Brushing", "Salma"},
        {9, 30, "Coupe femme", "Salma"},
        {10, 0, "Coloration racines", "Salma", "deposit_paid"},
        {10, 30, "Manucure", "Khadija"},
        {10, 45, "Épilation sourcils", "Khadija"},
        {11, 0, "Soin du visage hydratant", "Imane"},
        {14, 0, "Massage relaxant", "Nora", "paid"},
        {14, 30, "Rehaussement de cils", "Nora"},
        {16, 0, "Brushing", nullptr},
        {20, 15, "Brushing", "Salma"},
        {20, 30, "Vernis semi-permanent", "Nora"},
    };
    // The twelve rows and the three bookings of the last open day together make kDemoDayBookings;
    // a row added here without changing that constant stops the build.
    static_assert(std::size(today) == kDemoDayBookings - 3);
    const QDate date = m_now.date();
    int n = 0;
    for (const DayBooking& b : today) {
        // Steps of seven spread the bookings over the clients: with 40 of them the indexes run 1,
        // 8, 15, 22, 29, 36, 3 and so on, and n carries on into the last open day, so all fifteen
        // get different clients.
        const Client& client = m_clients[size_t(7 * n++ + 1) % m_clients.size()];
        const QDateTime at(date, QTime(b.hour, b.minute), Qt::UTC);
        const QString status = QString(at < m_now ? AppointmentStatus::completed : AppointmentStatus::upcoming);
        // A missing member becomes an empty name, which booking() takes as not assigned.
        AppointmentModel::Fields f = booking(serviceNamed(b.service), client, QString::fromUtf8(b.member ? b.member : ""),
                                             at, status, m_now.addDays(-3));
        // Stays empty for a booking without an online payment, so its document gets no payment
        // keys at all. A deposit is 30% of the price: 90 for a service at 300.
        Map payment;
        if (b.paymentStatus) {
            payment["paymentStatus"] = b.paymentStatus;
            const bool deposit = QLatin1String(b.paymentStatus) == QLatin1String("deposit_paid");
            payment["paymentAmount"] = deposit ? f.price * 0.3 : f.price;
            payment["paymentCurrency"] = "MAD";
        }
        writeBooking(f, client, payment);
    }

    // On a Monday this steps back over Sunday to Saturday.
    QDate before = date.addDays(-1);
    while (before.dayOfWeek() == Qt::Sunday) before = before.addDays(-1);
    const std::pair<int, const char*> lastOpenDay[] = {
        {11, "completed"}, {15, "cancelled"}, {17, "no_show"}};
    // Only the completed one of these counts as a visit; writeBooking() leaves the cancelled and
    // no_show ones out of the client's history.
    for (const auto& [hour, status] : lastOpenDay) {
        const Client& client = m_clients[size_t(7 * n++ + 1) % m_clients.size()];
        writeBooking(booking(serviceNamed("Coupe femme"), client, QStringLiteral("Imane"),
                             QDateTime(before, QTime(hour, 0), Qt::UTC), QString::fromLatin1(status),
                             m_now.addDays(-5)),
                     client);
    }
}

// The name must equal that of a service already in m_services, accents included. The reference
// points into that list, so it holds only while the list is unchanged.
const Map& DemoBuilder::serviceNamed(const char* name) const {
    const QString wanted = QString::fromUtf8(name);
    return *std::find_if(m_services.begin(), m_services.end(),
                         [&](const Map& s) { return s.at("name").toString() == wanted; });
}

AppointmentModel::Fields DemoBuilder::booking(const Map& service, const Client& client, const QString& member,
                                              const QDateTime& at, const QString& status,
                                              const QDateTime& createdAt) const {
    AppointmentModel::Fields f;
    // A client without the app has no user id, and the shared walk-in id stands in for it; the
    // name and phone below still tell such clients apart.
    f.clientId = client.id.isEmpty() ? QString(kWalkInClientId) : client.id;
    f.salonId = salonId();
    f.salonName = salonName();
    f.serviceName = service.at("name").toString();
    f.price = service.at("price").toNumber();
    f.dateTime = RecordTime(at);
    f.status = status;
    f.createdAt = RecordTime(createdAt);
    f.durationMinutes = int(service.at("duration").toInteger());
    f.clientName = client.name;
    f.clientPhone = client.phone;
    // The id is looked up by name, so the team must be planned first: a name missing from
    // m_memberIds would give an empty id beside a filled name.
    if (!member.isEmpty()) {
        f.assignedMemberId = m_memberIds.value(member);
        f.assignedMemberName = member;
    }
    return f;
}

void DemoBuilder::writeBooking(const AppointmentModel::Fields& f, const Client& client, const Map& extra) {
    const AppointmentModel appointment(f);
    const QString id = m_newId();
    Map document = appointment.toPublicMap();
    // Extra keys go in last and replace a public key of the same name.
    for (const auto& [key, value] : extra) document[key] = value;
    write("appointments", "appointments/" + id, document);
    // Joins the group that write() has just opened, so no other write may come between the two.
    writeWithPrevious("appointment contacts", "appointments/" + id + "/private/contact", appointment.toPrivateMap());
    // Visits are kept by summary id, which walk-ins have too. addClientSummaries() reads them, so
    // bookings must be planned before it runs.
    if (f.status == QLatin1String(AppointmentStatus::completed))
        m_visits[client.summaryId].push_back({f.dateTime.dateTime(), f.serviceName, f.price});
}

}  // namespace admin
