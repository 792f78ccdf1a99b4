/*
 * Turns a day's index into its translated label, raising the first character when the label is not
 * empty.
 */
#include "app/ui/salon/salon_texts.h"

#include "app/core/models/opening_hours.h"
#include "app/core/services/translate.h"

namespace SalonTexts {

QString dayName(int index) {
    QString name = i18n::tr(OpeningHours::days().at(index).labelKey);
    if (!name.isEmpty()) name[0] = name.at(0).toUpper();
    return name;
}

}  // namespace SalonTexts
