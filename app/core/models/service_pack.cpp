/*
 * Reads a pack's fields from its stored map at each call, so the map is the only state. The number
 * fields and the service list fall back to 0 and to an empty list when the key is absent or of
 * another type. The discount is worked out from the two prices, and findPack compares whole maps
 * before names.
 */
#include "app/core/models/service_pack.h"

#include "app/core/models/loose_fields.h"

#include <algorithm>
#include <cmath>

using firestore::Map;
using firestore::Value;
using namespace LooseFields;

QString ServicePack::name() const { return textOf(m_map, QStringLiteral("name")); }

QString ServicePack::description() const { return textOf(m_map, QStringLiteral("description")); }

QStringList ServicePack::services() const {
    QStringList names;
    const Value* v = entryOf(m_map, QStringLiteral("services"));
    if (!v || !v->isArray()) return names;
    for (const Value& e : v->toArray())
        if (e.isString()) names << e.toString();
    return names;
}

double ServicePack::number(const QString& key) const {
    const Value* v = entryOf(m_map, key);
    return v && v->isNumber() ? v->toNumber() : 0.0;
}

double ServicePack::price() const { return number(QStringLiteral("price")); }

double ServicePack::originalPrice() const { return number(QStringLiteral("originalPrice")); }

int ServicePack::discountPercent() const {
    const double original = originalPrice();
    // Written as a negation so that NaN is turned away too, before the division.
    if (!(original > 0)) return 0;
    // std::round takes halves away from zero; the clamp keeps absurd stored prices inside an int.
    const double percent = std::round((1.0 - price() / original) * 100.0);
    // Converting NaN or an infinity to int is undefined, hence the check first. A price of 45
    // against 60 gives 25; a pack dearer than its services gives a negative percent.
    return std::isfinite(percent) ? int(std::clamp(percent, -1e6, 1e6)) : 0;
}

int findPack(const QList<Map>& packs, const Map& shown) {
    const int same = int(packs.indexOf(shown));
    // An identical entry wins even over an earlier pack that shares its name.
    if (same >= 0) return same;
    const QString name = ServicePack(shown).name();
    for (int i = 0; i < packs.size(); ++i)
        if (ServicePack(packs.at(i)).name() == name) return i;
    return -1;
}
