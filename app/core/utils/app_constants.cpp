/*
 * Holds the service categories offered for each type of salon and picks the list from the type's
 * text. The women's and men's lists are fixed tables, and the mixed list is derived from them, so
 * a change to either table reaches it too. Names alone are taken from the same choice, in the same
 * order.
 */
#include "app/core/utils/app_constants.h"

#include <algorithm>

namespace {

const QList<ServiceCategory>& womensCategories() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. mixedCategories relies on this when it takes begin() and end() from two separate
    // calls.
    static const QList<ServiceCategory> list{
        {QStringLiteral("Coiffure"), QStringLiteral("content-cut")},
        {QStringLiteral("Cils & Sourcils"), QStringLiteral("eye")},
        {QStringLiteral("Ongles"), QStringLiteral("hand")},
        {QStringLiteral("Épilation"), QStringLiteral("wax")},
        {QStringLiteral("Visage"), QStringLiteral("face")},
        {QStringLiteral("Massage"), QStringLiteral("spa")},
        {QStringLiteral("Maquillage"), QStringLiteral("brush")},
        {QStringLiteral("Coloration"), QStringLiteral("palette")},
        {QStringLiteral("Soin capillaire"), QStringLiteral("hair-care")},
        {QStringLiteral("Autre"), QStringLiteral("more")},
    };
    return list;
}

const QList<ServiceCategory>& mensCategories() {
    static const QList<ServiceCategory> list{
        {QStringLiteral("Coiffure"), QStringLiteral("content-cut")},
        {QStringLiteral("Barbe"), QStringLiteral("razor")},
        {QStringLiteral("Hammam & Spa"), QStringLiteral("hot-tub")},
        {QStringLiteral("Soin visage"), QStringLiteral("face")},
        {QStringLiteral("Manucure"), QStringLiteral("hand")},
        {QStringLiteral("Épilation"), QStringLiteral("wax")},
        {QStringLiteral("Massage"), QStringLiteral("spa")},
        {QStringLiteral("Soin corps"), QStringLiteral("body")},
        {QStringLiteral("Tatouage"), QStringLiteral("ink")},
        {QStringLiteral("Autre"), QStringLiteral("more")},
    };
    return list;
}

// The women's list followed by the men's entries whose name it does not hold.
QList<ServiceCategory> mixedCategories() {
    QList<ServiceCategory> list = womensCategories();
    for (const auto& men : mensCategories()) {
        // Only the name counts, so for a shared category the women's entry stays, with its icon.
        // "Coiffure", "Épilation", "Massage" and "Autre" are dropped here and the other six are
        // added, giving 16 entries with "Autre" in tenth place, not last.
        const bool present = std::any_of(womensCategories().begin(), womensCategories().end(),
                                         [&](const ServiceCategory& w) { return w.name == men.name; });
        if (!present) list.append(men);
    }
    return list;
}

}  // namespace

QList<ServiceCategory> AppConstants::categoriesFor(const QString& salonType) {
    if (salonType == u"homme") return mensCategories();
    if (salonType == u"mixte") {
        // Merged once, on the first request for a mixed salon; later calls return copies of the
        // same list.
        static const QList<ServiceCategory> mixed = mixedCategories();
        return mixed;
    }
    return womensCategories();
}

QStringList AppConstants::categoryNamesFor(const QString& salonType) {
    QStringList names;
    for (const auto& c : categoriesFor(salonType)) names.append(c.name);
    return names;
}
