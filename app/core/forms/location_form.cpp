/*
 * Checks and trims the typed address parts, joins them into one search text, and stores that text
 * beside the position found.
 */
#include "app/core/forms/location_form.h"

#include <QStringList>

bool LocationForm::isComplete() const { return !city.trimmed().isEmpty() && !country.trimmed().isEmpty(); }

QString LocationForm::searchText() const {
    QStringList parts;
    // Skipped blanks leave no stray comma: "5 Main St", an empty postal code, "Lyon" and "France"
    // give "5 Main St, Lyon, France".
    for (const QString* part : {&address, &postalCode, &city, &country})
        if (!part->trimmed().isEmpty()) parts << part->trimmed();
    return parts.join(QStringLiteral(", "));
}

firestore::Map LocationForm::writes(const GeoPosition& position) const {
    return {{QStringLiteral("address"), searchText()},
            {QStringLiteral("city"), city.trimmed()},
            {QStringLiteral("country"), country.trimmed()},
            {QStringLiteral("latitude"), position.latitude},
            {QStringLiteral("longitude"), position.longitude}};
}
