#pragma once

#include "app/core/models/salon_model.h"

#include <QString>

// The salon's name, address and city as the edit dialog shows them: prefilled exactly as stored.
// Saving gives only the keys whose text the owner changed, trimmed (an emptied field stores the
// empty text), so that saving it untouched writes nothing and the salon's other keys are never
// written from the value shown when the dialog opened.
class SalonProfileForm {
public:
    explicit SalonProfileForm(const SalonModel& salon);

    QString name;
    QString address;
    QString city;

    // The keys to update, empty when nothing changed.
    firestore::Map changes() const;

private:
    QString m_name;
    QString m_address;
    QString m_city;
};
