/*
 * Reads names, prices, durations and categories out of loosely typed service and pack maps. Two
 * kinds of reader stand side by side: serviceDuration and servicePrice go through FieldReader and
 * reject a value of the wrong type, whereas the shown variants fall back to a default so that a
 * malformed map can still be displayed. Lookups by name go through serviceName, so a service
 * stored under `title` is found the same way.
 */
#include "app/ui/booking/service_maps.h"

#include "app/core/models/field_reader.h"

namespace booking {

namespace {

const QString kService = QStringLiteral("service");

// A missing key and a value that is not a string both give none, but a stored empty string is
// returned as it is.
std::optional<QString> text(const Map& map, const char* key) {
    const auto it = map.find(QString::fromLatin1(key));
    if (it == map.end() || !it->second.isString()) return std::nullopt;
    return it->second.toString();
}

// A number for showing: a stored one as it is, anything else the fallback.
double shownNumber(const Map& map, const char* key, double fallback) {
    const auto it = map.find(QString::fromLatin1(key));
    return it != map.end() && it->second.isNumber() ? it->second.toNumber() : fallback;
}

}  // namespace

QString serviceName(const Map& service) {
    // A `name` that is present but empty still wins over `title`; only a missing or non-string one
    // falls through.
    if (auto name = text(service, "name")) return *name;
    return text(service, "title").value_or(QString());
}

int serviceDuration(const Map& service) {
    return FieldReader(service, kService).integer(QStringLiteral("duration"), kDefaultDuration);
}

double servicePrice(const Map& service) { return FieldReader(service, kService).number(QStringLiteral("price")); }

int shownDuration(const Map& service) {
    const auto it = service.find(QStringLiteral("duration"));
    // A duration stored as the text "45" shows as 30 here.
    return it != service.end() && it->second.isInteger() ? int(it->second.toInteger()) : kDefaultDuration;
}

double shownPrice(const Map& service) { return shownNumber(service, "price", 0.0); }

QString serviceCategory(const Map& service) { return text(service, "category").value_or(QString()); }

QList<Map> bookableServices(const SalonModel& salon) {
    QList<Map> bookable;
    for (const Map& service : salon.services()) {
        const auto reserved = service.find(QStringLiteral("visibleTo"));
        // A null `visibleTo` counts as absent; any other value, whatever its type, keeps the
        // service out.
        if (reserved == service.end() || reserved->second.isNull()) bookable.append(service);
    }
    return bookable;
}

QStringList serviceCategories(const QList<Map>& services) {
    QStringList categories;
    for (const Map& service : services) {
        const QString category = serviceCategory(service);
        // Repeats are dropped, so Hair, Nails, Hair gives Hair, Nails.
        if (!category.isEmpty() && !categories.contains(category)) categories << category;
    }
    return categories;
}

std::optional<Map> findService(const QList<Map>& services, const QString& name) {
    for (const Map& service : services)
        if (serviceName(service) == name) return service;
    return std::nullopt;
}

QString packName(const Map& pack) { return text(pack, "name").value_or(QString()); }

QStringList packServiceNames(const Map& pack) {
    QStringList names;
    const auto it = pack.find(QStringLiteral("services"));
    if (it == pack.end() || !it->second.isArray()) return names;
    // Entries that are not strings are skipped; repeated names stay, and packDuration counts each
    // of them.
    for (const firestore::Value& name : it->second.toArray())
        if (name.isString()) names << name.toString();
    return names;
}

double shownPackPrice(const Map& pack) { return shownNumber(pack, "price", 0.0); }

int packDuration(const Map& pack, const QList<Map>& bookable) {
    int minutes = 0;
    for (const QString& name : packServiceNames(pack)) {
        const std::optional<Map> service = findService(bookable, name);
        // A pack naming a 45-minute service and one that is not bookable gives 45 + 30 = 75.
        minutes += service ? shownDuration(*service) : kDefaultDuration;
    }
    return minutes;
}

bool performs(const TeamMemberModel& member, const QString& serviceName) {
    // Without the empty test, contains would deny every service to a member who has no
    // assignments.
    return member.assignedServiceNames().isEmpty() || member.assignedServiceNames().contains(serviceName);
}

}  // namespace booking
