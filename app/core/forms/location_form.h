#pragma once

#include "app/core/services/geocoding_service.h"
#include "platform/firestore/value.h"

#include <QString>

// The salon's address as the location form takes it: the text searched for its position and
// the keys its save writes once the position is known.
struct LocationForm {
    QString country;
    QString address;  // street and number
    QString city;
    QString postalCode;

    // The city and the country are both needed (blank counts as empty).
    bool isComplete() const;
    // The non-empty trimmed parts among address, postal code, city and country, joined by ", ".
    QString searchText() const;
    // `address` (the search text), `city`, `country` (trimmed), `latitude` and `longitude`.
    firestore::Map writes(const GeoPosition& position) const;
};
