// Two years of history for the statistics and the finances.
#include "tools/corvane-admin/demo_builder.h"

#include "app/core/models/appointment_model.h"
#include "app/core/models/charge_model.h"

#include <algorithm>

namespace admin {

using firestore::Array;
using firestore::Map;

// The bookings of the visits before the bookings' window (with cancellations beside them and desk
// bookings of passing clients), delivered and cancelled shop orders, and charges of every type in
// the last months. A generator of its own leaves the rest of the salon as the seed made it.
void DemoBuilder::addStatisticsHistory() {
    std::mt19937 rng{20250301};
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const QDate windowStart = m_now.date().addDays(-60);
    const QDate oldestDay = m_now.date().addDays(-729);
    QHash<QString, Client> bySummary;
    for (const Client& c : m_clients) bySummary.insert(c.summaryId, c);
    for (const Client& c : m_formerClients) bySummary.insert(c.summaryId, c);
    const auto book = [&](const Client& client, QString clientId, const QDateTime& at, const QString& serviceName,
                          double price, QLatin1StringView status) {
        QString member;
        for (const Map& service : m_services) {
            if (service.at("name").toString() != serviceName) continue;
            const Array& members = service.at("assignedMembers").toArray();
            if (!members.empty()) member = members[between(0, int(members.size()) - 1)].toString();
        }
        AppointmentModel::Fields f;
        f.clientId = std::move(clientId);
        f.salonId = salonId();
        f.salonName = salonName();
        f.serviceName = serviceName;
        f.price = price;
        f.dateTime = RecordTime(at);
        f.status = QString(status);
        f.createdAt = RecordTime(at.addDays(-between(1, 14)));
        f.clientName = client.name;
        if (!client.phone.isEmpty()) f.clientPhone = client.phone;
        if (!member.isEmpty()) {
            f.assignedMemberId = m_memberIds.value(member);
            f.assignedMemberName = member;
        }
        const AppointmentModel appointment(f);
        const QString id = m_newId();
        write("appointments", "appointments/" + id, appointment.toPublicMap());
        writeWithPrevious("appointment contacts", "appointments/" + id + "/private/contact",
                          appointment.toPrivateMap());
    };
    for (const auto& [summaryId, visits] : m_visits) {
        const Client client = bySummary.value(summaryId);
        const QString clientId =
            !client.id.isEmpty() ? client.id : client.phone.isEmpty() ? QString() : QString(kWalkInClientId);
        for (const Visit& v : visits) {
            if (v.at.date() >= windowStart) continue;  // booked in the window already
            book(client, clientId, v.at, v.service, v.price, AppointmentStatus::completed);
            if (between(0, 7) == 0) {
                // A cancellation a few days before the visit, never before the two years shown.
                QDate day = std::max(v.at.date().addDays(-between(3, 20)), oldestDay);
                if (day.dayOfWeek() == Qt::Sunday) day = day.addDays(day == oldestDay ? 1 : -1);
                book(client, clientId, QDateTime(day, v.at.time(), Qt::UTC), v.service, v.price,
                     AppointmentStatus::cancelled);
            }
        }
    }
    // Passing clients booked at the desk without a number: revenue, no client figures.
    for (int i = 0; i < 90; ++i) {
        QDate day = m_now.date().addDays(-between(61, 729));
        if (day.dayOfWeek() == Qt::Sunday) day = day.addDays(1);
        const Map& service = m_services[between(0, int(m_services.size()) - 1)];
        Client passing;
        passing.name = QStringLiteral("Cliente de passage");
        book(passing, QString(), QDateTime(day, QTime(between(10, 17), 15 * between(0, 3)), Qt::UTC),
             service.at("name").toString(), service.at("price").toNumber(), AppointmentStatus::completed);
    }
    addOrderHistory(rng);
    addRecentChargesOfEveryType(rng);
    // The rating the server side keeps from the clients' reviews.
    write("salon ratings", "salons/" + salonId(), {{"rating", 4.7}, {"reviewCount", int64_t(38)}}, true);
}

void DemoBuilder::addOrderHistory(std::mt19937& rng) {
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    // The products as planned, by their document ids (copies: the writes below grow the plan).
    std::vector<std::pair<QString, Map>> products;
    for (const DemoGroup& group : m_plan.groups)
        for (const DemoWrite& w : group)
            if (w.path.startsWith(QLatin1String("products/"))) products.emplace_back(w.path.section(u'/', 1), w.data);
    for (int i = 0; i < 60; ++i) {
        const Client& client = m_clients[between(0, 29)];
        Array items;
        double total = 0;
        for (int n = between(1, 3); n > 0; --n) {
            const auto& [productId, product] = products[between(0, int(products.size()) - 1)];
            const double price = product.at("price").toNumber();
            const int quantity = between(1, 3);
            total += price * quantity;
            items.emplace_back(Map{{"productId", productId},
                                   {"name", product.at("name").toString()},
                                   {"price", price},
                                   {"quantity", quantity}});
        }
        const bool delivery = between(0, 1) == 1;
        const QString status = between(0, 9) == 0 ? QStringLiteral("cancelled") : QStringLiteral("delivered");
        const QDateTime createdAt = m_now.addDays(-between(31, 729)).addSecs(-3600 * between(1, 10));
        write("orders", "orders/" + m_newId(), order(client, items, total, delivery, "cod", status, createdAt));
    }
}

// The two types the monthly charges lack: equipment bought now and then, and sundries.
void DemoBuilder::addRecentChargesOfEveryType(std::mt19937& rng) {
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const struct {
        int monthsBack;
        const char* label;
        const char* type;
        double amount;
    } extras[] = {{0, "Sèche-cheveux professionnel", "Équipement", 1800},
                  {0, "Fournitures de bureau", "Autre", 240},
                  {1, "Fauteuil de coiffage", "Équipement", 4200},
                  {1, "Frais bancaires", "Autre", 95},
                  {2, "Entretien de la climatisation", "Autre", 650}};
    for (const auto& e : extras) {
        const QDate month = m_now.date().addMonths(-e.monthsBack);
        ChargeModel::Fields f;
        f.salonId = salonId();
        f.label = QString::fromUtf8(e.label);
        f.category = QString(ChargeCategory::variable);
        f.type = QString::fromUtf8(e.type);
        f.amount = e.amount;
        f.month = month.month();
        f.year = month.year();
        f.createdAt = RecordTime(QDateTime(QDate(month.year(), month.month(), 1), QTime(9, 0), Qt::UTC)
                                     .addDays(between(1, std::max(1, std::min(27, m_now.date().day() - 1)))));
        write("charges", "charges/" + m_newId(), ChargeModel(f).toMap());
    }
}

}  // namespace admin
