#include "tools/corvane-admin/demo_plan.h"

#include "app/core/models/appointment_model.h"
#include "app/core/models/charge_model.h"
#include "app/core/models/inventory_model.h"
#include "app/core/models/product_model.h"
#include "app/core/models/promotion_model.h"
#include "app/core/models/team_member_model.h"
#include "app/core/utils/hash_pin.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iterator>
#include <optional>
#include <random>

namespace admin {

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

namespace {

struct ServiceSpec {
    const char* name;
    const char* category;
    double price;
    int duration;
    const char* description;
};

const ServiceSpec kServices[] = {
    {"Brushing", "Coiffure", 120, 45, "Brushing lisse ou wavy, shampooing compris."},
    {"Coupe femme", "Coiffure", 150, 45, "Coupe, shampooing et coiffage."},
    {"Coloration racines", "Coloration", 250, 90, "Couleur des racines, sans ammoniaque."},
    {"Mèches balayage", "Coloration", 450, 150, "Balayage à main levée, patine comprise."},
    {"Soin kératine", "Soin capillaire", 600, 120, "Lissage brésilien à la kératine."},
    {"Manucure", "Ongles", 100, 40, "Limage, cuticules et vernis classique."},
    {"Vernis semi-permanent", "Ongles", 150, 60, "Tient jusqu'à trois semaines."},
    {"Pose gel", "Ongles", 250, 75, "Gel sur ongles naturels, forme au choix."},
    {"Nail art", "Ongles", 80, 30, "Motifs peints à la main, par ongle ou toute la main."},
    {"Pédicure spa", "Ongles", 220, 60, "Bain, gommage, soin des pieds et vernis."},
    {"Épilation sourcils", "Cils & Sourcils", 40, 15, "Au fil ou à la cire."},
    {"Rehaussement de cils", "Cils & Sourcils", 250, 60, "Courbure naturelle pour six semaines."},
    {"Épilation jambes complètes", "Épilation", 150, 45, "Cire tiède au miel."},
    {"Soin du visage hydratant", "Visage", 300, 60, "Nettoyage, gommage, masque et modelage."},
    {"Massage relaxant", "Massage", 350, 60, "Massage aux huiles essentielles."},
    {"Maquillage soirée", "Maquillage", 400, 60, "Maquillage longue tenue pour vos soirées."},
};

// Who performs which categories; the first name is preferred. A member without categories has
// no assigned services and so performs every one.
struct MemberSpec {
    const char* name;
    const char* phone;
    QStringList categories;
};
const MemberSpec kMembers[] = {
    {"Salma", "+212661234501", {"Coiffure", "Coloration", "Soin capillaire"}},
    {"Imane", "+212661234502", {"Coiffure", "Coloration", "Maquillage", "Visage"}},
    {"Khadija", "+212661234503", {"Ongles", "Cils & Sourcils", "Épilation"}},
    {"Nora", "+212661234504", {"Ongles", "Visage", "Massage", "Épilation", "Cils & Sourcils"}},
    {"Yasmine", "+212661234505", {}},
};

// The categories whose services rank their specialists for automatic assignment; the others
// leave the choice to team order.
const QStringList kPrioritisedCategories{"Coiffure", "Coloration", "Ongles", "Cils & Sourcils"};

const char* const kFirstNames[] = {"Amina", "Sara", "Leila", "Fatima Zahra", "Hind", "Meryem",
                                   "Yasmine", "Kenza", "Ghita", "Houda", "Nadia", "Samira",
                                   "Zineb", "Soukaina", "Rania", "Chaimae", "Lina", "Ines",
                                   "Camille", "Julie"};
const char* const kLastNames[] = {"Bennani", "El Idrissi", "Alaoui", "Tazi", "Berrada",
                                  "Chraibi", "Lahlou", "Benjelloun", "Fassi", "Amrani",
                                  "Sebti", "Martin", "Ouazzani", "Kettani"};

const char* const kWeekdays[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi",
                                 "dimanche"};

struct Client {
    QString id;       // user id; empty for a client who came without the app
    QString summaryId;
    QString name;
    QString phone;
};

enum class Sender { client, owner, bot };

// What the salon agreed when it approved a client's custom request, and the picture the client
// sent with it.
struct Approval {
    size_t client;  // index in the clients
    QString name;
    double price;
    int duration;
    QString image;  // file stand-in
};

const char* const kAutoReply =
    "Merci pour votre message ! Le salon vous répond du lundi au samedi, de 10h à 19h.";

// One message of a demo conversation.
struct DemoLine {
    Sender from;
    const char* text;
    QString image = {};             // file stand-in of an attached picture
    const char* request = nullptr;  // a custom request's status
    const Approval* approval = nullptr;
    int hoursLater = 0;  // after the message before; 0: a few minutes
};

struct Visit {
    QDateTime at;
    QString service;
    double price;
};

Array texts(const QStringList& list) {
    Array a;
    for (const QString& s : list) a.emplace_back(s);
    return a;
}

Timestamp stamp(const QDateTime& t) { return Timestamp::fromDateTime(t); }

const QString kFileRefPrefix = QStringLiteral("demo-file:");

// A square picture for the demo: a diagonal wash from one colour to another with a few round
// spots, as a photo of a nail design or a hairstyle would fill a tile.
QByteArray demoPicture(const QColor& from, const QColor& to, int size, int spots) {
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, size, size);
    wash.setColorAt(0, from);
    wash.setColorAt(1, to);
    painter.fillRect(image.rect(), wash);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < spots; ++i) {
        painter.setBrush(QColor(255, 255, 255, 70 + 25 * (i % 3)));
        const double r = size * (0.08 + 0.04 * (i % 3));
        painter.drawEllipse(QPointF(size * (0.2 + 0.6 * ((i * 37) % 10) / 10.0), size * (0.2 + 0.6 * ((i * 61) % 10) / 10.0)),
                            r, r);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class DemoBuilder {
public:
    DemoBuilder(const SalonModel& salon, const QString& ownerUid, const QDateTime& now,
                const std::function<QString()>& newId)
        : m_salon(salon), m_ownerUid(ownerUid), m_now(now.toUTC()), m_newId(newId) {}

    DemoPlan build(int appointments) {
        addSalon();
        addSalonPictures();
        addPaymentAccount();
        addTeam();
        addClients();
        addClientOnlyServices();
        addAppointments(appointments);
        addDemoDay();
        addPastVisits();
        addClientSummaries();
        addProductsAndOrders();
        addStatisticsHistory();
        addStock();
        addPromotions();
        addCharges();
        addConversations();
        return std::move(m_plan);
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    template <class T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[between(0, int(N) - 1)];
    }
    QString phone() {
        return QStringLiteral("+2126%1").arg(between(10000000, 99999999));
    }
    void write(const QString& kind, const QString& path, Map data, bool merge = false) {
        m_plan.writes.push_back({path, std::move(data), merge});
        ++m_plan.counts[kind];
    }
    QString salonId() const { return m_salon.id(); }
    QString salonName() const { return m_salonName; }

    // The specialists of a category, preferred first.
    QStringList specialistsOf(const QString& category) const {
        QStringList names;
        for (const MemberSpec& m : kMembers)
            if (m.categories.contains(category)) names << QString::fromUtf8(m.name);
        return names;
    }
    // Everyone who performs the category's services: its specialists, then those who do all.
    QStringList membersFor(const QString& category) const {
        QStringList names = specialistsOf(category);
        for (const MemberSpec& m : kMembers)
            if (m.categories.isEmpty()) names << QString::fromUtf8(m.name);
        return names;
    }

    Map serviceMap(const ServiceSpec& s) const {
        const QString category = QString::fromUtf8(s.category);
        QStringList priority = specialistsOf(category);
        // Some services prefer another member than the first in team order.
        if (category == QLatin1String("Coloration") || QString::fromUtf8(s.name) == QLatin1String("Manucure"))
            std::reverse(priority.begin(), priority.end());
        Map service{{"name", QString::fromUtf8(s.name)},
                    {"price", s.price},
                    {"duration", s.duration},
                    {"category", category},
                    {"description", QString::fromUtf8(s.description)},
                    {"assignedMembers", texts(membersFor(category))},
                    {"paymentMode", "none"},
                    {"isComplex", false}};
        if (kPrioritisedCategories.contains(category)) service["memberPriority"] = texts(priority);
        if (QString::fromUtf8(s.name) == QLatin1String("Mèches balayage")) {
            // A service with option steps, and a deposit asked at booking.
            auto choice = [](const char* id, const char* label, int price, int minutes) {
                return Value(Map{{"id", id},
                                 {"label", label},
                                 {"priceModifier", price},
                                 {"durationModifier", minutes}});
            };
            service["isComplex"] = true;
            service["options"] = Array{Value(Map{
                {"id", "longueur"},
                {"label", "Longueur des cheveux"},
                {"choices", Array{choice("courts", "Courts", 0, 0),
                                  choice("mi-longs", "Mi-longs", 100, 30),
                                  choice("longs", "Longs", 200, 60)}}})};
            service["paymentMode"] = "percentage";
            service["paymentValue"] = 30.0;
        }
        return service;
    }

    Map pack(const char* name, const char* description, const QStringList& services, double price) {
        double original = 0;
        for (const ServiceSpec& s : kServices)
            if (services.contains(QString::fromUtf8(s.name))) original += s.price;
        return {{"name", name},
                {"description", description},
                {"services", texts(services)},
                {"price", price},
                {"originalPrice", original}};
    }

    void addSalon() {
        SalonModel::Fields f = m_salon.fields();
        if (f.name.isEmpty() || f.name == QLatin1String("Mon salon")) f.name = "Institut Yasmine";
        m_salonName = f.name;
        f.address = "12 rue Ibn Battouta, Maârif";
        f.city = "Casablanca";
        f.description = "Institut de beauté et salon de coiffure au cœur du Maârif.";
        f.category = "Institut de beauté";
        f.salonType = QString(SalonType::femme);
        f.latitude = 33.5883;
        f.longitude = -7.6326;
        f.socialLinks = {{"instagram", "https://instagram.com/institut.yasmine"}};
        f.workingHours.clear();
        for (const char* day : kWeekdays) {
            const bool sunday = QLatin1String(day) == QLatin1String("dimanche");
            const bool saturday = QLatin1String(day) == QLatin1String("samedi");
            f.workingHours[day] = Map{{"isOpen", !sunday},
                                      {"open", saturday ? "09:30" : "10:00"},
                                      {"close", saturday ? "20:00" : "19:00"}};
        }
        f.closedDates = {m_now.date().addDays(8).toString(Qt::ISODate), m_now.date().addDays(21).toString(Qt::ISODate)};
        f.services.clear();
        f.serviceCategories.clear();
        for (const ServiceSpec& s : kServices) {
            Map service = serviceMap(s);
            if (QString::fromUtf8(s.name) == QLatin1String("Vernis semi-permanent")) addNailDesigns(service);
            f.services.append(service);
            if (!f.serviceCategories.contains(QString::fromUtf8(s.category)))
                f.serviceCategories << QString::fromUtf8(s.category);
        }
        Map doc = SalonModel(f).toMap();
        // Written by the mobile side, which the salon save leaves out.
        doc["servicePacks"] = Array{
            Value(pack("Pack mariée", "Maquillage, brushing et manucure pour le grand jour.",
                       {"Maquillage soirée", "Brushing", "Manucure"}, 550)),
            Value(pack("Pack détente", "Une parenthèse de douceur : visage et massage.",
                       {"Soin du visage hydratant", "Massage relaxant"}, 580))};
        doc["currency"] = "MAD";
        doc["blacklist"] = blockedNumbers();
        write("salon", "salons/" + salonId(), doc, true);
        m_services = f.services;
    }

    // The salon's photos and logo, files of its folder as the salon page stores them.
    void addSalonPictures() {
        const QColor colours[][2] = {{QColor(0xA5, 0xD6, 0xA7), QColor(0x2E, 0x7D, 0x32)},
                                     {QColor(0xFF, 0xE0, 0xB2), QColor(0xEF, 0x6C, 0x00)},
                                     {QColor(0xE1, 0xBE, 0xE7), QColor(0x6A, 0x1B, 0x9A)},
                                     {QColor(0xB3, 0xE5, 0xFC), QColor(0x01, 0x57, 0x9B)}};
        Array images;
        int n = 0;
        for (const auto& pair : colours) {
            ++n;
            images.push_back(addFile("salon_images", QStringLiteral("photo_%1.png").arg(n), demoPicture(pair[0], pair[1], 440, 3 + n)));
        }
        Map& salon = m_plan.writes.front().data;  // addSalon's write
        salon["images"] = images;
        salon["logoUrl"] = addFile("salon_images", QStringLiteral("logo.png"),
                                   demoPicture(QColor(0x55, 0x81, 0x48), QColor(0xE4, 0xEF, 0xE0), 160, 2));
    }

    // An online-payment account that takes card payments, as the server side records it, with
    // both deposits set and the country the location form stores.
    void addPaymentAccount() {
        Map& salon = m_plan.writes.front().data;  // addSalon's write
        salon["country"] = "Maroc";
        salon["stripeConnect"] = Map{{"accountId", "acct_demo_yasmine"},
                                     {"detailsSubmitted", true},
                                     {"chargesEnabled", true},
                                     {"payoutsEnabled", true},
                                     {"requirementsCurrentlyDue", Array{}}};
        salon["cartDepositThreshold"] = 500.0;
        salon["cartDepositAmount"] = 100.0;
        salon["noShowDepositRate"] = 20.0;
    }

    // A file of the salon's folder in the file store, named in documents by its stand-in.
    QString addFile(const QString& kind, const QString& name, QByteArray bytes) {
        const QString path = kind + u'/' + salonId() + u'/' + name;
        m_plan.files.push_back({path, std::move(bytes)});
        ++m_plan.counts["files"];
        return demoFileRef(path);
    }

    // Option steps as the mobile app makes them: a shape to choose, then a design from the
    // salon's gallery (each picture with its thumbnail) or the client's own idea.
    void addNailDesigns(Map& service) {
        auto choice = [](const char* id, const char* label, int price, int minutes) {
            return Value(Map{{"id", id}, {"label", label}, {"priceModifier", price}, {"durationModifier", minutes}});
        };
        const QColor colours[][2] = {{QColor(0xE9, 0x1E, 0x63), QColor(0xF8, 0xBB, 0xD0)},
                                     {QColor(0x7B, 0x1F, 0xA2), QColor(0xCE, 0x93, 0xD8)},
                                     {QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0xCC, 0xBC)},
                                     {QColor(0x00, 0x69, 0x5C), QColor(0xB2, 0xDF, 0xDB)}};
        Array designs;
        int n = 0;
        for (const auto& pair : colours) {
            ++n;
            designs.push_back(Map{
                {"url", addFile("service_gallery", QStringLiteral("design_%1.png").arg(n), demoPicture(pair[0], pair[1], 480, 5 + n))},
                {"thumbnailUrl",
                 addFile("service_gallery", QStringLiteral("design_%1_thumb.png").arg(n), demoPicture(pair[0], pair[1], 120, 5 + n))}});
        }
        service["isComplex"] = true;
        service["options"] = Array{
            Value(Map{{"id", "forme"},
                      {"label", "Forme des ongles"},
                      {"choices", Array{choice("ronde", "Ronde", 0, 0), choice("amande", "Amande", 0, 5),
                                        choice("carree", "Carrée", 0, 5)}}}),
            Value(Map{{"id", "design"},
                      {"label", "Décoration"},
                      {"choices", Array{choice("unie", "Couleur unie", 0, 0),
                                        Value(Map{{"id", "galerie"}, {"label", "Nos créations"}, {"isGallery", true},
                                                  {"galleryItems", designs}, {"priceModifier", 50},
                                                  {"durationModifier", 20}}),
                                        Value(Map{{"id", "perso"}, {"label", "Votre idée"}, {"isCustom", true}})}}})};
    }

    // Services the salon made for one client each, by approving the client's custom request in
    // the conversations: only those clients see them.
    void addClientOnlyServices() {
        struct Request {
            const char* name;
            int client;
            double price;
            int duration;
            const char* member;
            const char* description;
            QColor from, to;
        };
        const Request requests[] = {
            {"Chignon de mariée", 2, 650, 90, "Imane", "Chignon bas avec fleurs fraîches, essai compris.",
             QColor(0xD7, 0xCC, 0xC8), QColor(0x8D, 0x6E, 0x63)},
            {"Nail art personnalisé", 5, 280, 75, "Khadija", "Motif floral d'après la photo envoyée.",
             QColor(0xF4, 0x8F, 0xB1), QColor(0x88, 0x0E, 0x4F)},
        };
        Map& salon = m_plan.writes.front().data;  // addSalon's write
        Array services = salon.at("services").toArray();
        for (const Request& r : requests) {
            const Client& client = m_clients.at(size_t(r.client));
            const QString name = QString::fromUtf8(r.name);
            const QString image = addFile("custom_requests", client.id + QStringLiteral(".png"), demoPicture(r.from, r.to, 480, 4));
            m_approvals.push_back({size_t(r.client), name, r.price, r.duration, image});
            services.push_back(Map{{"name", name},
                                   {"price", r.price},
                                   {"duration", r.duration},
                                   {"category", "Personnalisé"},
                                   {"description", QString::fromUtf8(r.description)},
                                   {"imageUrl", image},
                                   {"assignedMembers", Array{r.member}},
                                   {"visibleTo", Array{client.id}}});
        }
        Array categories = salon.at("serviceCategories").toArray();
        categories.push_back("Personnalisé");
        salon["services"] = services;
        salon["serviceCategories"] = categories;
    }

    // Two numbers the owner blocked, as the clients screen writes them.
    Array blockedNumbers() const {
        const auto entry = [](const char* name, const char* phone, const QDateTime& at) {
            return Value(Map{{"name", name}, {"phone", phone}, {"blockedAt", stamp(at)}});
        };
        return Array{entry("Houda Kettani", "+212 6 62 98 14 07", m_now.addDays(-75).addSecs(-3600 * 5)),
                     entry("Inconnu", "0677 41 20 93", m_now.addDays(-12).addSecs(-3600 * 2))};
    }

    void addTeam() {
        for (const MemberSpec& spec : kMembers) {
            TeamMemberModel::Fields f;
            f.salonId = salonId();
            f.name = QString::fromUtf8(spec.name);
            f.phone = QString::fromUtf8(spec.phone);
            f.createdAt = RecordTime(m_now.addDays(-between(90, 400)));
            for (const ServiceSpec& s : kServices)
                if (spec.categories.contains(QString::fromUtf8(s.category)))
                    f.assignedServiceNames << QString::fromUtf8(s.name);
            if (chance(0.5)) f.unavailableDates << m_now.date().addDays(between(1, 25)).toString(Qt::ISODate);
            if (&spec == &kMembers[0]) {
                // The manager, with a PIN nobody was told (drawn apart, so the demo's other draws
                // stay as they were) and a day off soon.
                f.role = QString(TeamRole::gerant);
                std::random_device device;
                f.pinHash = hashPin(QStringLiteral("%1").arg(std::uniform_int_distribution<int>(0, 999999)(device), 6, 10,
                                                              QLatin1Char('0')));
                const QString soon = m_now.date().addDays(3).toString(Qt::ISODate);
                if (!f.unavailableDates.contains(soon)) f.unavailableDates << soon;
            }
            const QString id = m_newId();
            m_memberIds[f.name] = id;
            write("team members", "salons/" + salonId() + "/teamMembers/" + id, TeamMemberModel(f).toMap());
        }
    }

    void addClients() {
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
                       {"createdAt", stamp(m_now.addDays(-between(60, 500)))}});
            }
            m_clients.push_back(c);
        }
    }

    void addAppointments(int count) {
        const QDate today = m_now.date();
        for (int i = 0; i < count; ++i) {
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
            const QDateTime createdAt = std::min(at.addDays(-between(1, 14)), m_now.addSecs(-3600));
            writeBooking(booking(service, client, member, at, status, createdAt), client);
        }
    }

    // Today's agenda as a busy day shows it: every member booked, some bookings overlapping in
    // one member's column, an early bride before 08:00 and evening clients after 20:00, one
    // booking nobody is assigned to, and payments made online. The last open day before today
    // adds a booking of each status, one of them a status another program wrote, so the list
    // of the week shows them all. Fixed choices, not drawn: the rest of the salon stays as seeded.
    void addDemoDay() {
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
        static_assert(std::size(today) == kDemoDayBookings - 3);
        const QDate date = m_now.date();
        int n = 0;
        for (const DayBooking& b : today) {
            const Client& client = m_clients[size_t(7 * n++ + 1) % m_clients.size()];
            const QDateTime at(date, QTime(b.hour, b.minute), Qt::UTC);
            const QString status = QString(at < m_now ? AppointmentStatus::completed : AppointmentStatus::upcoming);
            AppointmentModel::Fields f = booking(serviceNamed(b.service), client, QString::fromUtf8(b.member ? b.member : ""),
                                                 at, status, m_now.addDays(-3));
            Map payment;
            if (b.paymentStatus) {
                payment["paymentStatus"] = b.paymentStatus;
                const bool deposit = QLatin1String(b.paymentStatus) == QLatin1String("deposit_paid");
                payment["paymentAmount"] = deposit ? f.price * 0.3 : f.price;
                payment["paymentCurrency"] = "MAD";
            }
            writeBooking(f, client, payment);
        }

        QDate before = date.addDays(-1);
        while (before.dayOfWeek() == Qt::Sunday) before = before.addDays(-1);
        const std::pair<int, const char*> lastOpenDay[] = {
            {11, "completed"}, {15, "cancelled"}, {17, "no_show"}};
        for (const auto& [hour, status] : lastOpenDay) {
            const Client& client = m_clients[size_t(7 * n++ + 1) % m_clients.size()];
            writeBooking(booking(serviceNamed("Coupe femme"), client, QStringLiteral("Imane"),
                                 QDateTime(before, QTime(hour, 0), Qt::UTC), QString::fromLatin1(status),
                                 m_now.addDays(-5)),
                         client);
        }
    }

    const Map& serviceNamed(const char* name) const {
        const QString wanted = QString::fromUtf8(name);
        return *std::find_if(m_services.begin(), m_services.end(),
                             [&](const Map& s) { return s.at("name").toString() == wanted; });
    }

    // A booking of a service for a client with a member (none when empty), as the salon's
    // wall clock held in UTC.
    AppointmentModel::Fields booking(const Map& service, const Client& client, const QString& member,
                                     const QDateTime& at, const QString& status, const QDateTime& createdAt) const {
        AppointmentModel::Fields f;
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
        if (!member.isEmpty()) {
            f.assignedMemberId = m_memberIds.value(member);
            f.assignedMemberName = member;
        }
        return f;
    }

    // Writes a booking with its private contact; a completed one is a visit of its client. The
    // extra keys are those other programs write, such as an online payment's.
    void writeBooking(const AppointmentModel::Fields& f, const Client& client, const Map& extra = {}) {
        const AppointmentModel appointment(f);
        const QString id = m_newId();
        Map document = appointment.toPublicMap();
        for (const auto& [key, value] : extra) document[key] = value;
        write("appointments", "appointments/" + id, document);
        write("appointment contacts", "appointments/" + id + "/private/contact", appointment.toPrivateMap());
        if (f.status == QLatin1String(AppointmentStatus::completed))
            m_visits[client.summaryId].push_back({f.dateTime.dateTime(), f.serviceName, f.price});
    }

    // Visits before the bookings' window, over two years: the clients' earlier visits, and former
    // walk-in clients who have not come back since, a few without a phone. A generator of its
    // own leaves the rest of the salon as the seed made it.
    void addPastVisits() {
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

    void addClientSummaries() {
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
                   {"firstVisit", stamp(visits.front().at)},
                   {"lastVisit", stamp(visits.back().at)},
                   {"visitCount", int64_t(visits.size())},
                   {"totalSpent", spent},
                   {"servicesCount", servicesCount}});
        }
    }

    // Two years of figures for the statistics and the finances: the bookings of the visits before
    // the bookings' window (with cancellations beside them and desk bookings of passing clients),
    // delivered and cancelled shop orders, and charges of every type in the last months. A
    // generator of its own leaves the rest of the salon as the seed made it.
    void addStatisticsHistory() {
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
            write("appointment contacts", "appointments/" + id + "/private/contact", appointment.toPrivateMap());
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

    void addOrderHistory(std::mt19937& rng) {
        const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
        // The products as planned, by their document ids (copies: the writes below grow the plan).
        std::vector<std::pair<QString, Map>> products;
        for (const DemoWrite& w : m_plan.writes)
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
            write("orders", "orders/" + m_newId(),
                  {{"salonId", salonId()},
                   {"clientId", client.id},
                   {"clientName", client.name},
                   {"clientPhone", client.phone},
                   {"items", items},
                   {"totalPrice", total},
                   {"deliveryFee", delivery ? 30.0 : 0.0},
                   {"deliveryMethod", delivery ? "delivery" : "pickup"},
                   {"paymentMethod", "cod"},
                   {"status", between(0, 9) == 0 ? "cancelled" : "delivered"},
                   {"createdAt", stamp(m_now.addDays(-between(31, 729)).addSecs(-3600 * between(1, 10)))}});
        }
    }

    // The two types the monthly charges lack: equipment bought now and then, and sundries.
    void addRecentChargesOfEveryType(std::mt19937& rng) {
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

    // A dozen products, most with photos in the salon's folder (some out of stock, two no longer
    // on sale), and orders of the last three months in every status, some paid by card.
    void addProductsAndOrders() {
        struct ProductSpec {
            const char* name;
            const char* category;
            double price;
            int stock;
            int threshold;
            const char* delivery;
            bool active;
            int photos;
            QColor from, to;
        };
        const ProductSpec products[] = {
            {"Shampooing réparateur", "Cheveux", 120, 14, 5, "national", true, 2, {0xF4, 0xD6, 0xC2}, {0xB8, 0x6B, 0x4B}},
            {"Masque à l'huile d'argan", "Cheveux", 180, 3, 5, "cities", true, 1, {0xF6, 0xE3, 0xA1}, {0xC9, 0x8A, 0x2E}},
            {"Huile sèche sublimante", "Corps", 219.9, 8, 5, "national", true, 2, {0xFC, 0xE7, 0xD8}, {0xD9, 0x8E, 0x5F}},
            {"Vernis rouge passion", "Ongles", 60, 25, 5, "pickup", true, 1, {0xF8, 0xB4, 0xB4}, {0xB9, 0x1C, 0x1C}},
            {"Crème mains au karité", "Corps", 90, 0, 5, "pickup", true, 1, {0xF5, 0xF0, 0xE6}, {0xC8, 0xB8, 0x96}},
            {"Sérum éclat visage", "Visage", 260, 6, 5, "cities", true, 3, {0xE0, 0xF2, 0xF1}, {0x2C, 0x7A, 0x7B}},
            {"Brosse démêlante", "Accessoires", 75, 11, 4, "national", true, 1, {0xE5, 0xE7, 0xEB}, {0x4B, 0x55, 0x63}},
            {"Savon noir à l'eucalyptus", "Corps", 45, 2, 5, "pickup", true, 1, {0xD9, 0xE8, 0xD0}, {0x3F, 0x6B, 0x35}},
            {"Lime à ongles en verre", "Ongles", 35, 0, 3, "national", true, 0, {}, {}},
            {"Gommage au ghassoul", "Visage", 140, 9, 5, "cities", true, 1, {0xE8, 0xD5, 0xC4}, {0x8B, 0x5E, 0x3C}},
            {"Coffret découverte hiver", "Autre", 350, 4, 2, "national", false, 1, {0xE9, 0xD5, 0xF5}, {0x7E, 0x3A, 0xA8}},
            {"Spray thermoprotecteur", "Cheveux", 110, 0, 5, "pickup", false, 0, {}, {}},
        };
        std::vector<std::pair<QString, const ProductSpec*>> stored;
        int n = 0;
        for (const ProductSpec& p : products) {
            ProductModel::Fields f;
            f.salonId = salonId();
            f.name = QString::fromUtf8(p.name);
            f.description = QStringLiteral("En vente à l'institut et en ligne.");
            f.price = p.price;
            f.category = QString::fromUtf8(p.category);
            f.stock = p.stock;
            f.lowStockThreshold = p.threshold;
            f.isActive = p.active;
            f.deliveryType = QString::fromUtf8(p.delivery);
            if (f.deliveryType != QLatin1String(DeliveryType::pickup)) {
                f.deliveryFee = 30;
                f.deliveryDays = 2;
            }
            if (f.deliveryType == QLatin1String(DeliveryType::cities)) f.deliveryCities = {"Casablanca", "Rabat"};
            f.createdAt = RecordTime(m_now.addDays(-120 + 9 * n++));
            // Named as the product form names its uploads.
            const qint64 uploaded = f.createdAt.dateTime().toMSecsSinceEpoch();
            for (int photo = 0; photo < p.photos; ++photo)
                f.images << addFile("products", QStringLiteral("%1_%2.jpg").arg(uploaded).arg(photo),
                                    demoPicture(p.from, p.to, 480, 3 + 2 * photo));
            const QString id = m_newId();
            if (p.active) stored.emplace_back(id, &p);
            write("products", "products/" + id, ProductModel(f).toMap());
        }

        // Newest first in time: the last two weeks hold each status, the rest spreads over three
        // months. Card orders are paid unless still pending.
        const char* const statuses[] = {"pending", "confirmed", "delivered", "pending", "cancelled", "delivered"};
        const int kOrders = 36;
        for (int i = 0; i < kOrders; ++i) {
            const Client& client = m_clients[between(0, 29)];  // shop clients have the app
            Array items;
            double total = 0;
            for (int lines = 1 + i % 3, k = 0; k < lines; ++k) {
                const auto& [productId, spec] = stored[size_t(i * 5 + k * 3) % stored.size()];
                const int quantity = 1 + (i + k) % 2;
                total += spec->price * quantity;
                items.emplace_back(Map{{"productId", productId},
                                       {"name", QString::fromUtf8(spec->name)},
                                       {"price", spec->price},
                                       {"quantity", quantity}});
            }
            const QString status = QString::fromUtf8(statuses[i % 6]);
            const bool delivery = i % 2 == 0;
            const bool card = i % 5 == 1 || i % 5 == 3;
            const int hoursAgo = i < 8 ? 3 + i * 40 : 14 * 24 + (i - 8) * 64;
            Map order{{"salonId", salonId()},
                      {"clientId", client.id},
                      {"clientName", client.name},
                      {"clientPhone", client.phone},
                      {"items", items},
                      {"totalPrice", total},
                      {"deliveryFee", delivery ? 30.0 : 0.0},
                      {"deliveryMethod", delivery ? "delivery" : "pickup"},
                      {"paymentMethod", card ? "card" : "cod"},
                      {"status", status},
                      {"createdAt", stamp(m_now.addSecs(-3600 * qint64(hoursAgo)))}};
            if (delivery) order["clientAddress"] = QStringLiteral("%1 boulevard Zerktouni, Casablanca").arg(12 + i * 5);
            if (card && (status != QLatin1String("pending") || i % 4 == 3)) order["paymentStatus"] = "paid";
            write("orders", "orders/" + m_newId(), order);
        }
    }

    void addStock() {
        struct StockSpec {
            const char* name;
            const char* category;
            int quantity;
            int minimum;
            const char* unit;
            double price;
        };
        const StockSpec items[] = {
            {"Shampooing professionnel 5 L", "Produit", 3, 2, "bidon", 240},
            {"Coloration blond 7.0", "Produit", 1, 3, "tube", 85},
            {"Gants jetables", "Consommable", 4, 2, "boîte", 45},
            {"Serviettes", "Linge", 40, 20, "unité", 30},
            {"Cire tiède au miel", "Produit", 2, 2, "pot", 120},
            {"Base vernis", "Produit", 6, 2, "flacon", 55},
        };
        for (const StockSpec& s : items) {
            InventoryModel::Fields f;
            f.salonId = salonId();
            f.name = QString::fromUtf8(s.name);
            f.category = QString::fromUtf8(s.category);
            f.quantity = s.quantity;
            f.minQuantity = s.minimum;
            f.unit = QString::fromUtf8(s.unit);
            f.price = s.price;
            f.createdAt = RecordTime(m_now.addDays(-between(10, 90)));
            write("stock items", "inventory/" + m_newId(), InventoryModel(f).toMap());
        }
    }

    void addPromotions() {
        auto base = [&](const char* title, const char* description, QLatin1StringView type) {
            PromotionModel::Fields f;
            f.salonId = salonId();
            f.title = QString::fromUtf8(title);
            f.description = QString::fromUtf8(description);
            f.type = QString(type);
            f.createdAt = RecordTime(m_now.addDays(-between(3, 30)));
            return f;
        };
        PromotionModel::Fields percent = base("Lundi coiffure", "-15 % sur le brushing et la coupe.",
                                              PromotionType::percent);
        percent.discountPercent = 15;
        percent.applicableServiceNames = QStringList{"Brushing", "Coupe femme"};
        percent.expiresAt = RecordTime(m_now.addDays(30));
        PromotionModel::Fields code = base("Bienvenue", "10 % pour une première visite.",
                                           PromotionType::code);
        code.discountPercent = 10;
        code.promoCode = QStringLiteral("BIENVENUE10");
        PromotionModel::Fields conditional = base("Matinées douceur",
                                                  "-20 % dès 500 MAD, lundi et mardi matin.",
                                                  PromotionType::conditional);
        conditional.discountPercent = 20;
        conditional.minAmount = 500;
        conditional.validDays = QStringList{"lundi", "mardi"};
        conditional.validHoursStart = QStringLiteral("10:00");
        conditional.validHoursEnd = QStringLiteral("13:00");
        for (const auto& f : {percent, code, conditional})
            write("promotions", "promotions/" + m_newId(), PromotionModel(f).toMap());
        addPromotionHistory();
        addLoyaltyAndRewards();
    }

    // Promotions switched off or past their day, and the automatic ones of the smart discounts.
    // Dates are fixed offsets from now, so the random draws of the rest of the salon stay as they were.
    void addPromotionHistory() {
        auto promotion = [&](const char* title, const char* description, QLatin1StringView type, double percent,
                             int daysAgo) {
            PromotionModel::Fields f;
            f.salonId = salonId();
            f.title = QString::fromUtf8(title);
            f.description = QString::fromUtf8(description);
            f.type = QString(type);
            f.discountPercent = percent;
            f.createdAt = RecordTime(m_now.addDays(-daysAgo));
            return f;
        };
        // Valid through the day before the start of the day given.
        auto endingBefore = [&](int daysFromNow) {
            return RecordTime(QDateTime(m_now.date().addDays(daysFromNow), QTime(0, 0), Qt::UTC));
        };
        PromotionModel::Fields paused = promotion("Été éclat", "-25 % sur les soins du visage.", PromotionType::percent,
                                                  25, 45);
        paused.isActive = false;
        paused.applicableServiceNames = QStringList{"Soin du visage hydratant"};
        PromotionModel::Fields past = promotion("MAMAN20", "Pour la fête des mères.", PromotionType::code, 20, 60);
        past.promoCode = QStringLiteral("MAMAN20");
        past.expiresAt = endingBefore(-9);
        PromotionModel::Fields topClient =
            promotion("Meilleure cliente du mois", "Merci pour votre fidélité : -30 % sur votre prochaine visite.",
                      PromotionType::percent, 30, 2);
        topClient.isAiGenerated = true;
        topClient.aiReason = QStringLiteral("Cliente ayant le plus dépensé ce mois-ci");
        topClient.expiresAt = endingBefore(29);
        PromotionModel::Fields winBack = promotion("Vous nous manquez", "-20 % pour votre retour au salon.",
                                                   PromotionType::percent, 20, 6);
        winBack.isAiGenerated = true;
        winBack.aiReason = QStringLiteral("Aucune visite depuis 3 semaines");
        winBack.expiresAt = endingBefore(15);
        PromotionModel::Fields birthday = promotion("Joyeux anniversaire", "-20 % le jour de votre anniversaire.",
                                                    PromotionType::percent, 20, 12);
        birthday.isAiGenerated = true;
        birthday.aiReason = QStringLiteral("Anniversaire");
        birthday.expiresAt = endingBefore(-10);
        for (const auto& f : {paused, past, topClient, winBack, birthday})
            write("promotions", "promotions/" + m_newId(), PromotionModel(f).toMap());
    }

    // Loyalty points, the smart discounts' percentages and the Google review reward, switched on.
    void addLoyaltyAndRewards() {
        const Map settings{
            {"rewardPointsEnabled", true},
            {"loyaltyConfig", Map{{"cashbackPercent", 5}, {"expirationDays", 84}, {"pointsNeverExpire", false}}},
            {"aiPromosEnabled", true},
            {"aiPromoConfig", Map{{"topClientPercent", 30},
                                  {"winBackPercent", 20},
                                  {"winBackWeeks", 3},
                                  {"loyalPercent", 15},
                                  {"loyalMinVisits", 8},
                                  {"birthdayEnabled", true},
                                  {"birthdayPercent", 20}}},
            {"googleReviewReward", Map{{"enabled", true},
                                       {"discountPercent", 10},
                                       {"googleMapsUrl", "https://maps.app.goo.gl/InstitutYasmineMaarif"}}}};
        write("salon settings", "salons/" + salonId(), settings, true);
    }

    void addCharges() {
        struct ChargeSpec {
            const char* label;
            QLatin1StringView category;
            const char* type;
            double amount;
        };
        const ChargeSpec charges[] = {
            {"Loyer du local", ChargeCategory::fixe, "Loyer", 8000},
            {"Salaires de l'équipe", ChargeCategory::fixe, "Salaire", 14000},
            {"Électricité et eau", ChargeCategory::variable, "Factures", 900},
            {"Produits professionnels", ChargeCategory::variable, "Produits", 2500},
            {"Publicité Instagram", ChargeCategory::variable, "Marketing", 600},
        };
        for (int back = 2; back >= 0; --back) {
            const QDate month = m_now.date().addMonths(-back);
            for (const ChargeSpec& c : charges) {
                ChargeModel::Fields f;
                f.salonId = salonId();
                f.label = QString::fromUtf8(c.label);
                f.category = QString(c.category);
                f.type = QString::fromUtf8(c.type);
                f.amount = c.category == ChargeCategory::fixe ? c.amount
                                                              : c.amount * between(80, 120) / 100.0;
                f.month = month.month();
                f.year = month.year();
                f.createdAt = RecordTime(QDateTime(QDate(month.year(), month.month(), 1), QTime(9, 0), Qt::UTC));
                write("charges", "charges/" + m_newId(), ChargeModel(f).toMap());
            }
        }
    }

    // A picture a client sent in a conversation.
    QString messagePicture(const QString& name, const QColor& from, const QColor& to) {
        return addFile("messages", name + QStringLiteral(".png"), demoPicture(from, to, 480, 6));
    }

    // One conversation of a client with its messages, from `at` on, a few minutes apart (or
    // hoursLater after the message before).
    void addConversation(const Client& client, const std::vector<DemoLine>& lines, QDateTime at) {
        const QString conversationId = client.id + "_" + salonId();
        const QString base = "conversations/" + conversationId;
        const QDateTime createdAt = at;
        QString last;
        int unread = 0;
        for (const DemoLine& line : lines) {
            at = line.hoursLater ? at.addSecs(3600 * line.hoursLater + 60 * between(0, 59))
                                 : at.addSecs(60 * between(2, 40));
            Map data{{"senderId", line.from == Sender::client  ? client.id
                                  : line.from == Sender::owner ? m_ownerUid
                                                               : "bot_" + salonId()},
                     {"text", QString::fromUtf8(line.text)},
                     {"sentAt", stamp(at)},
                     {"type", line.request ? "custom_request" : "text"}};
            if (line.from == Sender::bot) data["isAutoReply"] = true;
            if (!line.image.isEmpty()) data["imageUrl"] = line.image;
            if (line.request) data["customRequestStatus"] = line.request;
            if (line.approval) {
                data["proposedPrice"] = line.approval->price;
                data["proposedDuration"] = line.approval->duration;
                data["proposedServiceName"] = line.approval->name;
            }
            last = data["text"].toString();
            // Automatic replies do not answer for the salon: the client's messages stay unread.
            if (line.from == Sender::client) ++unread;
            if (line.from == Sender::owner) unread = 0;
            write("messages", base + "/messages/" + m_newId(), data);
        }
        write("conversations", base,
              {{"clientId", client.id},
               {"clientName", client.name},
               {"salonId", salonId()},
               {"salonName", salonName()},
               {"ownerId", salonId()},
               {"participants", Array{Value(client.id), Value(m_ownerUid)}},
               {"lastMessage", last},
               {"lastMessageAt", stamp(at)},
               {"unreadByOwner", unread},
               {"unreadByClient", 0},
               {"createdAt", stamp(createdAt)}});
    }

    // Months of a regular client's messages: several hundred, some with a picture, a few
    // answered at night by the automatic reply.
    std::vector<DemoLine> longThread() {
        static const char* const asks[] = {
            "Bonjour, il reste de la place demain matin ?", "Je peux venir à 16h ?",
            "Est-ce que Salma est là samedi ?", "Je voudrais reprendre ma couleur habituelle.",
            "Vous avez encore le shampoing sans sulfate ?", "Je serai en retard de 10 minutes, désolée !",
            "Combien coûte le soin kératine pour cheveux longs ?", "Ma fille voudrait une coupe aussi, c'est possible ?",
            "Merci pour tout, à la semaine prochaine !", "On peut décaler à 17h ?"};
        static const char* const answers[] = {
            "Bonjour ! Oui, à 10h30 avec Salma.", "C'est noté, à tout à l'heure.",
            "Oui, elle est là toute la journée.", "Parfait, on garde la même référence que la dernière fois.",
            "Oui, il en reste trois, on vous en garde un.", "Pas de souci, on vous attend.",
            "Comptez 600 MAD, et environ deux heures.", "Bien sûr, on peut les enchaîner.",
            "Avec plaisir, à bientôt !", "C'est d'accord pour 17h."};
        const QString pictures[] = {messagePicture("coupe_courte", QColor(0x8D, 0x6E, 0x63), QColor(0xFF, 0xE0, 0xB2)),
                                    messagePicture("couleur_cuivre", QColor(0xBF, 0x36, 0x0C), QColor(0xFF, 0xCC, 0x80))};
        std::vector<DemoLine> lines;
        for (int exchange = 0; exchange < 150; ++exchange) {
            const int topic = between(0, 9);
            lines.push_back({.from = Sender::client, .text = asks[topic], .hoursLater = exchange ? between(18, 30) : 0});
            if (exchange % 25 == 12)
                lines.push_back({.from = Sender::client,
                                 .text = "Comme ça, vous pensez que ça m'irait ?",
                                 .image = pictures[exchange % 50 == 12 ? 0 : 1]});
            if (exchange % 30 == 7) lines.push_back({.from = Sender::bot, .text = kAutoReply});
            lines.push_back({.from = Sender::owner, .text = answers[topic]});
        }
        return lines;
    }

    // A dozen conversations: short ones over the last days (automatic replies, pictures, custom
    // requests pending, refused and approved: the client-only services come from those), and a
    // regular client's months of messages.
    void addConversations() {
        const QString balayage = messagePicture("balayage_caramel", QColor(0x6D, 0x4C, 0x41), QColor(0xFF, 0xB7, 0x4D));
        std::vector<std::vector<DemoLine>> threads = {
            {{Sender::client, "Bonjour, avez-vous un créneau samedi pour un brushing ?"},
             {Sender::owner, "Bonjour ! Oui, samedi à 11h avec Salma, cela vous convient ?"},
             {Sender::client, "Parfait, merci beaucoup."}},
            {{Sender::client, "Est-ce que le masque à l'argan est disponible en boutique ?"},
             {Sender::owner, "Il nous en reste quelques-uns, nous vous le mettons de côté."}},
            {{Sender::client, "Bonsoir, je voudrais décaler mon rendez-vous de jeudi."},
             {Sender::client, "Vendredi en fin de journée serait possible ?"}},
            {{Sender::client, "Merci pour la coupe, j'adore le résultat !"},
             {Sender::owner, "Merci à vous, à très bientôt !"}},
            // A request for a service the salon does not list, waiting for the owner.
            {{.from = Sender::client, .text = "Faites-vous des tresses africaines ? Pour des cheveux mi-longs.",
              .request = "pending"}},
            {{Sender::client, "Bonsoir, vous êtes ouverts demain ?"},
             {Sender::bot, kAutoReply},
             {.from = Sender::owner, .text = "Bonjour, oui de 10h à 19h. À demain !", .hoursLater = 11}},
            {{.from = Sender::client, .text = "Voici la coupe que je voudrais pour samedi.",
              .image = messagePicture("coupe_samedi", QColor(0x4E, 0x34, 0x2E), QColor(0xD7, 0xCC, 0xC8))},
             {Sender::owner, "Très joli ! Imane peut la faire samedi à 15h."},
             {Sender::client, "Parfait, je réserve."}},
            {{.from = Sender::client, .text = "Proposez-vous les extensions de cils volume russe ?",
              .request = "rejected"},
             {Sender::owner, "Désolée, nous ne proposons pas encore les extensions de cils."}},
            {{.from = Sender::client, .text = "Un balayage caramel comme sur la photo, c'est possible ? Cheveux longs.",
              .image = balayage,
              .request = "pending"}},
            {{Sender::client, "Bonjour"},
             {Sender::bot, kAutoReply},
             {Sender::client, "Je voulais savoir le prix du soin kératine."},
             {Sender::client, "Et combien de temps il tient ?"}},
        };
        // The clients of the approved requests have their own conversation; the others take
        // clients of their own.
        size_t nextClient = 0;
        auto unusedClient = [&] {
            while (std::any_of(m_approvals.begin(), m_approvals.end(),
                               [&](const Approval& a) { return a.client == nextClient; }))
                ++nextClient;
            return nextClient++;
        };
        std::vector<size_t> clients;
        for (size_t i = 0; i < threads.size(); ++i) clients.push_back(unusedClient());
        for (const Approval& approval : m_approvals) {
            threads.push_back({{.from = Sender::client,
                                .text = "Pouvez-vous me faire ceci ? Je vous envoie la photo.",
                                .image = approval.image,
                                .request = "approved",
                                .approval = &approval},
                               {Sender::owner, "C'est noté ! La prestation vous attend dans l'application."},
                               {Sender::client, "Merci beaucoup !"}});
            clients.push_back(approval.client);
        }
        // Spread over the last days, the latest last.
        for (size_t i = 0; i < threads.size(); ++i) {
            const QDateTime at = m_now.addDays(-int(threads.size() - i)).addSecs(-3600 * between(1, 8));
            addConversation(m_clients.at(clients[i]), threads[i], at);
        }
        // A regular client, whose messages go on until a few days ago.
        const std::vector<DemoLine> regular = longThread();
        addConversation(m_clients.at(unusedClient()), regular, m_now.addDays(-155));
    }

    const SalonModel& m_salon;
    const QString m_ownerUid;
    const QDateTime m_now;
    const std::function<QString()>& m_newId;
    std::mt19937 m_rng{20260115};
    DemoPlan m_plan;
    QString m_salonName;
    QList<Map> m_services;
    std::vector<Approval> m_approvals;  // the requests behind the client-only services
    QHash<QString, QString> m_memberIds;  // by name
    std::vector<Client> m_clients;
    std::vector<Client> m_formerClients;  // walk-ins seen only before the bookings' window
    std::map<QString, std::vector<Visit>> m_visits;  // by summary id
};

}  // namespace

QString demoFileRef(const QString& objectPath) { return kFileRefPrefix + objectPath; }

QString demoFilePath(const QString& text) {
    return text.startsWith(kFileRefPrefix) ? text.mid(kFileRefPrefix.size()) : QString();
}

DemoPlan planDemo(const SalonModel& salon, const QString& ownerUid, const QDateTime& now,
                  int appointments, const std::function<QString()>& newId) {
    return DemoBuilder(salon, ownerUid, now, newId).build(appointments);
}

}  // namespace admin
