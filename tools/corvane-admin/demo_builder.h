#pragma once

// The demo salon's planner, shared by the files that plan each kind of data: demo_salon.cpp
// (salon and services), demo_team.cpp, demo_clients.cpp (clients, their visits, the blacklist),
// demo_bookings.cpp, demo_shop.cpp (products and orders), demo_statistics.cpp (two years of
// history), demo_stock.cpp, demo_promotions.cpp, demo_finances.cpp and demo_messages.cpp.

#include "app/core/models/appointment_model.h"
#include "tools/corvane-admin/demo_plan.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <random>
#include <span>

namespace admin {

struct DemoServiceSpec {
    const char* name;
    const char* category;
    double price;
    int duration;
    const char* description;
};
// The salon's services (demo_salon.cpp).
std::span<const DemoServiceSpec> demoServices();

firestore::Array demoTexts(const QStringList& list);
// A square picture for the demo: a diagonal wash from one colour to another with a few round
// spots, as a photo of a nail design or a hairstyle would fill a tile (PNG bytes).
QByteArray demoPicture(const QColor& from, const QColor& to, int size, int spots);
inline firestore::Timestamp demoStamp(const QDateTime& t) { return firestore::Timestamp::fromDateTime(t); }

class DemoBuilder {
public:
    DemoBuilder(const SalonModel& salon, const QString& ownerUid, const QDateTime& now,
                const std::function<QString()>& newId)
        : m_salon(salon), m_ownerUid(ownerUid), m_now(now.toUTC()), m_newId(newId) {}

    // Plans every kind in turn. The order is part of the plan: each kind draws from the same
    // sequence of random choices.
    DemoPlan build(int appointments);

private:
    struct Client {
        QString id;  // user id; empty for a client who came without the app
        QString summaryId;
        QString name;
        QString phone;
    };
    struct Visit {
        QDateTime at;
        QString service;
        double price;
    };
    // What the salon agreed when it approved a client's custom request, and the picture the
    // client sent with it.
    struct Approval {
        size_t client;  // index in the clients
        QString name;
        double price;
        int duration;
        QString image;  // file stand-in
    };
    enum class Sender { client, owner, bot };
    // One message of a demo conversation.
    struct DemoLine {
        Sender from;
        const char* text;
        QString image = {};             // file stand-in of an attached picture
        const char* request = nullptr;  // a custom request's status
        const Approval* approval = nullptr;
        int hoursLater = 0;  // after the message before; 0: a few minutes
    };

    void addSalon();
    void addSalonPictures();
    void addPaymentAccount();
    void addTeam();
    void addClients();
    void addClientOnlyServices();
    void addAppointments(int count);
    void addDemoDay();
    void addPastVisits();
    void addClientSummaries();
    void addProductsAndOrders();
    void addStatisticsHistory();
    void addOrderHistory(std::mt19937& rng);
    void addRecentChargesOfEveryType(std::mt19937& rng);
    void addStock();
    void addPromotions();
    void addPromotionHistory();
    void addLoyaltyAndRewards();
    void addCharges();
    void addConversations();
    // A picture a client sent in a conversation.
    QString messagePicture(const QString& name, const QColor& from, const QColor& to);
    // One conversation of a client with its messages, from `at` on, a few minutes apart (or
    // hoursLater after the message before).
    void addConversation(const Client& client, const std::vector<DemoLine>& lines, QDateTime at);
    // Months of a regular client's messages: several hundred, some with a picture, a few
    // answered at night by the automatic reply.
    std::vector<DemoLine> longThread();

    firestore::Map serviceMap(const DemoServiceSpec& s) const;
    const firestore::Map& serviceNamed(const char* name) const;
    // A booking of a service for a client with a member (none when empty), as the salon's
    // wall clock held in UTC.
    AppointmentModel::Fields booking(const firestore::Map& service, const Client& client, const QString& member,
                                     const QDateTime& at, const QString& status, const QDateTime& createdAt) const;
    // Writes a booking with its private contact, committed together; a completed one is a visit
    // of its client. The extra keys are those other programs write, such as an online payment's.
    void writeBooking(const AppointmentModel::Fields& f, const Client& client, const firestore::Map& extra = {});
    firestore::Map pack(const char* name, const char* description, const QStringList& services, double price);
    // A shop order of a client, delivered for a fee of 30 or picked up.
    firestore::Map order(const Client& client, const firestore::Array& items, double total, bool delivery,
                         const char* payment, const QString& status, const QDateTime& createdAt) const;
    // The specialists of a category, preferred first.
    QStringList specialistsOf(const QString& category) const;
    // Everyone who performs the category's services: its specialists, then those who do all.
    QStringList membersFor(const QString& category) const;
    void addNailDesigns(firestore::Map& service);
    firestore::Array blockedNumbers() const;
    // A file of the salon's folder in the file store, named in documents by its stand-in.
    QString addFile(const QString& kind, const QString& name, QByteArray bytes);

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    template <class T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[between(0, int(N) - 1)];
    }
    QString phone() { return QStringLiteral("+2126%1").arg(between(10000000, 99999999)); }
    // A document committed on its own.
    void write(const QString& kind, const QString& path, firestore::Map data, bool merge = false) {
        m_plan.groups.push_back({{path, std::move(data), merge}});
        ++m_plan.counts[kind];
    }
    // A document committed with the one written just before.
    void writeWithPrevious(const QString& kind, const QString& path, firestore::Map data) {
        m_plan.groups.back().push_back({path, std::move(data), false});
        ++m_plan.counts[kind];
    }
    QString salonId() const { return m_salon.id(); }
    QString salonName() const { return m_salonName; }

    const SalonModel& m_salon;
    const QString m_ownerUid;
    const QDateTime m_now;
    const std::function<QString()>& m_newId;
    std::mt19937 m_rng{20260115};
    DemoPlan m_plan;
    QString m_salonName;
    QList<firestore::Map> m_services;
    std::vector<Approval> m_approvals;  // the requests behind the client-only services
    QHash<QString, QString> m_memberIds;  // by name
    std::vector<Client> m_clients;
    std::vector<Client> m_formerClients;  // walk-ins seen only before the bookings' window
    std::map<QString, std::vector<Visit>> m_visits;  // by summary id
};

}  // namespace admin
