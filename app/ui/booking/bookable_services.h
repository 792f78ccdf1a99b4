#pragma once

#include "app/core/models/salon_model.h"
#include "app/core/models/service_pack.h"
#include "platform/firestore/value.h"

#include <QList>

// What the booking needs of the salon's services beyond ServiceEntry and ServicePack, which it
// reads them with: a service is known by ServiceEntry::name() wherever the booking shows,
// selects, matches or stores it.
namespace booking {

// The services the desk may book, in stored order: not those reserved for particular clients.
QList<firestore::Map> bookableServices(const SalonModel& salon);
// The minutes of the pack's services, each the first bookable service of its name; a name
// without one counts the default length.
int packDuration(const ServicePack& pack, const QList<firestore::Map>& bookable);

// A new appointment's length and price, as stored: the service's integer `duration` (30 when
// absent) and any number as `price` (0 when absent). A present value of another type throws
// "invalid-argument": the booking then fails instead of storing a made-up value.
int storedDuration(const firestore::Map& service);
double storedPrice(const firestore::Map& service);

}  // namespace booking
