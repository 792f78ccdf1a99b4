/*
 * Selects the services the desk may book and reads lengths and prices from their stored maps;
 * packDuration() looks its names up in the list that bookableServices() returns.
 */
#include "app/ui/booking/bookable_services.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/service_entry.h"

namespace booking {

QList<firestore::Map> bookableServices(const SalonModel& salon) {
    QList<firestore::Map> bookable;
    for (const firestore::Map& service : salon.services())
        if (!ServiceEntry(service).isClientOnly()) bookable.append(service);
    return bookable;
}

int packDuration(const ServicePack& pack, const QList<firestore::Map>& bookable) {
    int minutes = 0;
    for (const QString& name : pack.services()) {
        const int found = findServiceNamed(bookable, name);
        // A service reserved for particular clients is not in the list, so its name counts the
        // default: a 45 minute service and an unmatched name give 45 + 30 = 75.
        minutes += found < 0 ? ServiceEntry::kDefaultDuration : ServiceEntry(bookable.at(found)).duration();
    }
    return minutes;
}

int storedDuration(const firestore::Map& service) {
    return FieldReader(service, QStringLiteral("service")).integer(QStringLiteral("duration"), ServiceEntry::kDefaultDuration);
}

double storedPrice(const firestore::Map& service) {
    return FieldReader(service, QStringLiteral("service")).number(QStringLiteral("price"));
}

}  // namespace booking
