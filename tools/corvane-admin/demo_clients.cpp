// Clients: their user documents (those with the app), their visits over two years and the summaries
// of them, former walk-in clients, and the numbers the owner blocked.
#include "tools/corvane-admin/demo_builder.h"

namespace admin {

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

const char* const kFirstNames[] = {"Amina", "Sara", "Leila", "Fatima Zahra", "Hind", "Meryem",
                                   "Yasmine", "Kenza", "Ghita", "Houda", "Nadia", "Samira",
                                   "Zineb", "Soukaina", "Rania", "Chaimae", "Lina", "Ines",
                                   "Camille", "Julie"};
const char* const kLastNames[] = {"Bennani", "El Idrissi", "Alaoui", "Tazi", "Berrada",
                                  "Chraibi", "Lahlou", "Benjelloun", "Fassi", "Amrani",
                                  "Sebti", "Martin", "Ouazzani", "Kettani"};

}  // namespace

void DemoBuilder::addClients() {
    for (int i = 0; i < 40; ++i) {
        Client c;
        c.name = QString::fromUtf8(pick(kFirstNames)) + ' ' + QString::fromUtf8(pick(kLastNames));
        c.phone = phone();
        const bool withApp = i < 30;
        c.id = withApp ? m_newId() : QString();
        c.summaryId = withApp ? c.id : m_newId();
        if (withApp) {
            const QString email = c.name.toLower().remove(' ') + QStringLiteral("@example.com");
            write("client accounts", "users/" + c.id,
                  {{"email", email},
                   {"fullName", c.name},
                   {"phone", c.phone},
                   {"city", "Casablanca"},
                   {"userType", "client"},
                   {"createdAt", demoStamp(m_now.addDays(-between(60, 500)))}});
        }
        m_clients.push_back(c);
    }
}

// Visits before the bookings' window, over two years: the clients' earlier visits, and former
// walk-in clients who have not come back since, a few without a phone. A generator of its
// own leaves the rest of the salon as the seed made it.
void DemoBuilder::addPastVisits() {
    std::mt19937 rng{20240115};
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto pastVisit = [&] {
        QDate day = m_now.date().addDays(-between(62, 729));
        if (day.dayOfWeek() == Qt::Sunday) day = day.addDays(1);  // closed on Sundays
        const Map& service = m_services[between(0, int(m_services.size()) - 1)];
        return Visit{QDateTime(day, QTime(between(10, 17), 15 * between(0, 3)), Qt::UTC),
                     service.at("name").toString(), service.at("price").toNumber()};
    };
    for (const Client& c : m_clients)
        for (int n = between(0, 5); n > 0; --n) m_visits[c.summaryId].push_back(pastVisit());
    for (int i = 0; i < 16; ++i) {
        Client c;
        c.summaryId = m_newId();
        c.name = QString::fromUtf8(kFirstNames[between(0, int(std::size(kFirstNames)) - 1)]) + ' ' +
                 QString::fromUtf8(kLastNames[between(0, int(std::size(kLastNames)) - 1)]);
        if (i % 3 != 0) c.phone = QStringLiteral("+2126%1").arg(between(10000000, 99999999));
        for (int n = between(1, 4); n > 0; --n) m_visits[c.summaryId].push_back(pastVisit());
        m_formerClients.push_back(c);
    }
}

void DemoBuilder::addClientSummaries() {
    std::vector<Client> clients = m_clients;
    clients.insert(clients.end(), m_formerClients.begin(), m_formerClients.end());
    for (const Client& c : clients) {
        auto it = m_visits.find(c.summaryId);
        if (it == m_visits.end()) continue;  // summaries are made after a first visit
        std::vector<Visit>& visits = it->second;
        std::sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) { return a.at < b.at; });
        double spent = 0;
        Map servicesCount;
        for (const Visit& v : visits) {
            spent += v.price;
            auto n = servicesCount.find(v.service);
            servicesCount[v.service] = int64_t(n == servicesCount.end() ? 1 : n->second.toInteger() + 1);
        }
        write("client summaries", "salons/" + salonId() + "/clientSummaries/" + c.summaryId,
              {{"type", c.id.isEmpty() ? "walk-in" : "registered"},
               {"clientId", c.id},
               {"clientName", c.name},
               {"clientPhone", c.phone},
               {"firstVisit", demoStamp(visits.front().at)},
               {"lastVisit", demoStamp(visits.back().at)},
               {"visitCount", int64_t(visits.size())},
               {"totalSpent", spent},
               {"servicesCount", servicesCount}});
    }
}

// Two numbers the owner blocked, as the clients screen writes them.
Array DemoBuilder::blockedNumbers() const {
    const auto entry = [](const char* name, const char* phone, const QDateTime& at) {
        return Value(Map{{"name", name}, {"phone", phone}, {"blockedAt", demoStamp(at)}});
    };
    return Array{entry("Houda Kettani", "+212 6 62 98 14 07", m_now.addDays(-75).addSecs(-3600 * 5)),
                 entry("Inconnu", "0677 41 20 93", m_now.addDays(-12).addSecs(-3600 * 2))};
}

}  // namespace admin
