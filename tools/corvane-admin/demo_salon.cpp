// The salon: its profile, opening hours, services with their options (a gallery of designs among
// them), the services made for one client each, and packs.
#include "tools/corvane-admin/demo_builder.h"

namespace admin {

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// Names double as keys: serviceMap, addSalon, the packs and the promotions find a service by its
// exact text, so a renamed entry must be renamed there too. Prices are in MAD and durations in
// minutes.
const DemoServiceSpec kServices[] = {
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

// The categories whose services rank their specialists for automatic assignment; the others
// leave the choice to team order.
const QStringList kPrioritisedCategories{"Coiffure", "Coloration", "Ongles", "Cils & Sourcils"};

const char* const kWeekdays[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi",
                                 "dimanche"};

}  // namespace

std::span<const DemoServiceSpec> demoServices() { return kServices; }

// Turns a catalogue entry into the stored form of a service. Staff come from the category through
// membersFor and specialistsOf, and the balayage replaces the plain defaults isComplex false and
// paymentMode "none" set at first.
Map DemoBuilder::serviceMap(const DemoServiceSpec& s) const {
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
                {"assignedMembers", demoTexts(membersFor(category))},
                {"paymentMode", "none"},
                {"isComplex", false}};
    // The key is left out for other categories, and not stored as an empty list. Coloration and
    // Manucure both fall in listed categories, so their reversed order does reach the document.
    if (kPrioritisedCategories.contains(category)) service["memberPriority"] = demoTexts(priority);
    if (QString::fromUtf8(s.name) == QLatin1String("Mèches balayage")) {
        // A service with option steps, and a deposit asked at booking.
        auto choice = [](const char* id, const char* label, int price, int minutes) {
            return Value(Map{{"id", id},
                             {"label", label},
                             {"priceModifier", price},
                             {"durationModifier", minutes}});
        };
        service["isComplex"] = true;
        // The first choice has zero modifiers and leaves the base of 450 MAD and 150 minutes; long
        // hair carries 200 MAD and 60 minutes more, for 650 MAD and 210 minutes.
        service["options"] = Array{Value(Map{
            {"id", "longueur"},
            {"label", "Longueur des cheveux"},
            {"choices", Array{choice("courts", "Courts", 0, 0),
                              choice("mi-longs", "Mi-longs", 100, 30),
                              choice("longs", "Longs", 200, 60)}}})};
        // Replaces "none" from above; 30 percent of the base price of 450 MAD is 135 MAD.
        service["paymentMode"] = "percentage";
        service["paymentValue"] = 30.0;
    }
    return service;
}

// Works out originalPrice from the catalogue so that it follows price changes there, while the
// pack's own price is given by the caller. For Pack mariée, 400 + 120 + 100 gives 620 against 550.
Map DemoBuilder::pack(const char* name, const char* description, const QStringList& services, double price) {
    double original = 0;
    // Walks the catalogue and not the list, so a name listed twice counts once and an unknown name
    // adds nothing.
    for (const DemoServiceSpec& s : kServices)
        if (services.contains(QString::fromUtf8(s.name))) original += s.price;
    return {{"name", name},
            {"description", description},
            {"services", demoTexts(services)},
            {"price", price},
            {"originalPrice", original}};
}

// Starts from the salon's existing fields and overwrites only those set here. It must make the
// plan's first write, because the picture, payment and client-only steps reach the salon document
// through groups.front().front().
void DemoBuilder::addSalon() {
    SalonModel::Fields f = m_salon.fields();
    // A salon that already has a name of its own keeps it; only an empty one or "Mon salon" is
    // replaced.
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
    // Days are assigned by key below, so clearing first removes entries under any other key.
    f.workingHours.clear();
    for (const char* day : kWeekdays) {
        const bool sunday = QLatin1String(day) == QLatin1String("dimanche");
        const bool saturday = QLatin1String(day) == QLatin1String("samedi");
        // Sunday is marked closed but still carries 10:00 to 19:00, so the three keys are present
        // for each day.
        f.workingHours[day] = Map{{"isOpen", !sunday},
                                  {"open", saturday ? "09:30" : "10:00"},
                                  {"close", saturday ? "20:00" : "19:00"}};
    }
    f.closedDates = {m_now.date().addDays(8).toString(Qt::ISODate), m_now.date().addDays(21).toString(Qt::ISODate)};
    // Both lists are appended to below; without clearing, services already in the salon would
    // stay, and a second run would list the demo ones twice.
    f.services.clear();
    f.serviceCategories.clear();
    for (const DemoServiceSpec& s : kServices) {
        Map service = serviceMap(s);
        if (QString::fromUtf8(s.name) == QLatin1String("Vernis semi-permanent")) addNailDesigns(service);
        f.services.append(service);
        // Keeps the order of first appearance and lists a category once: Ongles has five services
        // but one entry.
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
    // Keeps the sixteen catalogue services; the ones addClientOnlyServices adds later go to the
    // document alone.
    m_services = f.services;
}

// The salon's photos and logo, files of its folder as the salon page stores them.
void DemoBuilder::addSalonPictures() {
    const QColor colours[][2] = {{QColor(0xA5, 0xD6, 0xA7), QColor(0x2E, 0x7D, 0x32)},
                                 {QColor(0xFF, 0xE0, 0xB2), QColor(0xEF, 0x6C, 0x00)},
                                 {QColor(0xE1, 0xBE, 0xE7), QColor(0x6A, 0x1B, 0x9A)},
                                 {QColor(0xB3, 0xE5, 0xFC), QColor(0x01, 0x57, 0x9B)}};
    Array images;
    int n = 0;
    for (const auto& pair : colours) {
        ++n;
        // Numbers start at 1, so photo_1.png has four spots and photo_4.png seven.
        images.push_back(addFile("salon_images", QStringLiteral("photo_%1.png").arg(n), demoPicture(pair[0], pair[1], 440, 3 + n)));
    }
    // Edits the planned write in place, so pictures and profile go out together. The reference
    // holds while only files are added; a new group could make the vector reallocate and leave it
    // dangling.
    Map& salon = m_plan.groups.front().front().data;  // addSalon's write
    salon["images"] = images;
    salon["logoUrl"] = addFile("salon_images", QStringLiteral("logo.png"),
                               demoPicture(QColor(0x55, 0x81, 0x48), QColor(0xE4, 0xEF, 0xE0), 160, 2));
}

// An online-payment account that takes card payments, as the server side records it, with both
// deposits set and the country the location form stores.
void DemoBuilder::addPaymentAccount() {
    Map& salon = m_plan.groups.front().front().data;  // addSalon's write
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
// Option steps as the mobile app makes them: a shape to choose, then a design from the
// salon's gallery (each picture with its thumbnail) or the client's own idea.
void DemoBuilder::addNailDesigns(Map& service) {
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
        // demoPicture scales spots with the size, so the 120-pixel thumbnail shows the same
        // picture as the 480-pixel design when both get the same colours and spot count.
        designs.push_back(Map{
            {"url", addFile("service_gallery", QStringLiteral("design_%1.png").arg(n), demoPicture(pair[0], pair[1], 480, 5 + n))},
            {"thumbnailUrl",
             addFile("service_gallery", QStringLiteral("design_%1_thumb.png").arg(n), demoPicture(pair[0], pair[1], 120, 5 + n))}});
    }
    service["isComplex"] = true;
    // Almond with a gallery design adds 50 MAD and 25 minutes to the base of 150 MAD and 60
    // minutes, giving 200 MAD and 85 minutes. The client's own idea carries no modifiers.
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
void DemoBuilder::addClientOnlyServices() {
    // client is an index into m_clients, and member a name stored as it stands in assignedMembers.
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
    Map& salon = m_plan.groups.front().front().data;  // addSalon's write
    // A copy: the additions reach the plan only when it is assigned back after the loop.
    Array services = salon.at("services").toArray();
    for (const Request& r : requests) {
        // Needs at least six clients, since the second request takes index 5; addClients must have
        // run.
        const Client& client = m_clients.at(size_t(r.client));
        const QString name = QString::fromUtf8(r.name);
        // Named by client id, so two requests for the same client would share one path; the table
        // gives each client one.
        const QString image = addFile("custom_requests", client.id + QStringLiteral(".png"), demoPicture(r.from, r.to, 480, 4));
        // Keeps the client's index with the same name, price, duration and picture as the service,
        // so the approval and the service agree.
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
    // The catalogue has no such category, so it is added once, after both services.
    Array categories = salon.at("serviceCategories").toArray();
    categories.push_back("Personnalisé");
    salon["services"] = services;
    salon["serviceCategories"] = categories;
}

}  // namespace admin
