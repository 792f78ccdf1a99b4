#pragma once

#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// How the booking reads the salon's service and pack maps. The maps stay as stored, since other
// programs of the service write keys this one does not know. A service is known by its name: its
// `name`, else its `title`, else the empty text, wherever the booking shows, selects, matches or
// stores it.
namespace booking {

using firestore::Map;

// The minutes a service lasts when its map has none.
inline constexpr int kDefaultDuration = 30;

QString serviceName(const Map& service);
// The stored `duration`, an integer, else kDefaultDuration. A present value of another type
// throws "invalid-argument": a booking of that service fails instead of guessing its length.
int serviceDuration(const Map& service);
// The stored `price`, any number, else 0; another type throws "invalid-argument".
double servicePrice(const Map& service);
// For showing: the same, with a value of another type shown as the default.
int shownDuration(const Map& service);
double shownPrice(const Map& service);
QString serviceCategory(const Map& service);

// The services the owner may book at the desk, in stored order: those without `visibleTo`, which
// reserves a service for particular clients (an empty list included).
QList<Map> bookableServices(const SalonModel& salon);
// The distinct non-empty categories of the services, in the order of their first service.
QStringList serviceCategories(const QList<Map>& services);
// The first service known by name, if any.
std::optional<Map> findService(const QList<Map>& services, const QString& name);

// A pack's `name`; empty when it has none.
QString packName(const Map& pack);
// The names of the pack's services, in stored order.
QStringList packServiceNames(const Map& pack);
double shownPackPrice(const Map& pack);
// The minutes of the pack's services, each found among the bookable ones by name; a name without
// such a service counts kDefaultDuration.
int packDuration(const Map& pack, const QList<Map>& bookable);

// Whether the member performs the service: an empty `assignedServiceNames` means every service.
bool performs(const TeamMemberModel& member, const QString& serviceName);

}  // namespace booking
