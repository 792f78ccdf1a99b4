/*
 * Gives typed, forgiving access to a service kept as a stored map, and searches lists of such
 * maps. Each getter looks its key up through value() and turns an absent or wrongly typed entry
 * into a neutral result instead of failing. The free functions wrap list elements in a
 * ServiceEntry where they need a name or category, so they follow the same fallbacks.
 */
#include "app/core/models/service_entry.h"

#include "app/core/models/loose_fields.h"

#include <cmath>
#include <limits>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using LooseFields::entryOf;

namespace {

// Takes a null pointer, so lookups can be passed in unchecked. Duplicates are dropped and the
// order of first appearance is kept.
void addText(QStringList& out, const Value* v) {
    if (v && v->isString() && !v->toString().isEmpty() && !out.contains(v->toString())) out << v->toString();
}

}  // namespace

const Value* ServiceEntry::value(const QString& key) const { return entryOf(m_map, key); }

// Absent, wrongly typed and empty all give an empty text; a caller that must tell them apart uses
// value().
QString ServiceEntry::text(const QString& key) const {
    const Value* v = value(key);
    return v && v->isString() ? v->toString() : QString();
}

QStringList ServiceEntry::texts(const QString& key) const {
    QStringList out;
    const Value* v = value(key);
    if (!v || !v->isArray()) return out;
    // Elements that are not text are skipped, so positions may shift: "A", 5, "B" gives "A", "B".
    for (const Value& e : v->toArray())
        if (e.isString()) out << e.toString();
    return out;
}

QString ServiceEntry::name() const {
    const Value* v = value(QStringLiteral("name"));
    // Any stored text wins, even an empty one; the title is used only when the name is absent or
    // not a text.
    if (v && v->isString()) return v->toString();
    return text(QStringLiteral("title"));
}

double ServiceEntry::price() const {
    const Value* v = value(QStringLiteral("price"));
    return v && v->isNumber() ? v->toNumber() : 0.0;
}

int ServiceEntry::duration() const {
    const Value* v = value(QStringLiteral("duration"));
    if (v && v->isInteger()) return int(v->toInteger());
    // The bounds are checked before the cast, which is undefined for values outside int. 45.9
    // gives 45, while 3e9 or the text "45" gives the default duration.
    if (v && v->isDouble() && std::isfinite(v->toDouble()) && std::fabs(v->toDouble()) < std::numeric_limits<int>::max())
        return int(v->toDouble());
    return kDefaultDuration;
}

QString ServiceEntry::category() const { return text(QStringLiteral("category")); }

QStringList ServiceEntry::assignedMembers() const { return texts(QStringLiteral("assignedMembers")); }

QStringList ServiceEntry::memberPriority() const { return texts(QStringLiteral("memberPriority")); }

QString ServiceEntry::paymentMode() const {
    const QString mode = text(QStringLiteral("paymentMode"));
    // An unknown mode reads as none, so callers have only three modes to handle.
    if (mode == ServicePaymentMode::full || mode == ServicePaymentMode::percentage) return mode;
    return QString(ServicePaymentMode::none);
}

std::optional<double> ServiceEntry::paymentValue() const {
    const Value* v = value(QStringLiteral("paymentValue"));
    // Unlike price(), a missing number stays distinct from a stored 0.
    return v && v->isNumber() ? std::optional(v->toNumber()) : std::nullopt;
}

bool ServiceEntry::isComplex() const {
    const Value* v = value(QStringLiteral("isComplex"));
    return v && v->isBool() && v->toBool();
}

Array ServiceEntry::options() const {
    const Value* v = value(QStringLiteral("options"));
    return v && v->isArray() ? v->toArray() : Array{};
}

// The presence of the key decides; what it holds is not examined.
bool ServiceEntry::isClientOnly() const { return value(QStringLiteral("visibleTo")) != nullptr; }

QStringList ServiceEntry::galleryUrls() const { return galleryUrlsOf(options()); }

QStringList galleryUrlsOf(const Array& steps) {
    QStringList urls;
    for (const Value& step : steps) {
        // A malformed step, choice or item is skipped on its own, and the rest of the list still
        // counts.
        if (!step.isMap()) continue;
        const Value* choices = entryOf(step.toMap(), QStringLiteral("choices"));
        if (!choices || !choices->isArray()) continue;
        for (const Value& choice : choices->toArray()) {
            if (!choice.isMap()) continue;
            const Value* gallery = entryOf(choice.toMap(), QStringLiteral("isGallery"));
            const Value* items = entryOf(choice.toMap(), QStringLiteral("galleryItems"));
            // Gallery items count only while isGallery is stored as true; items left under a
            // choice with the flag off are ignored.
            if (!gallery || !gallery->isBool() || !gallery->toBool() || !items || !items->isArray()) continue;
            for (const Value& item : items->toArray()) {
                if (!item.isMap()) continue;
                // The full image comes before its thumbnail, and an item using one address for
                // both adds it once.
                addText(urls, entryOf(item.toMap(), QStringLiteral("url")));
                addText(urls, entryOf(item.toMap(), QStringLiteral("thumbnailUrl")));
            }
        }
    }
    return urls;
}

int findService(const QList<Map>& services, const Map& shown) {
    // Comparing whole maps first tells services of the same name apart: with two called "Cut" at
    // 20 and 30, showing the second finds index 1, where the name alone would give 0. The name is
    // the fallback for an entry whose stored map has changed since it was shown.
    const int same = int(services.indexOf(shown));
    return same >= 0 ? same : findServiceNamed(services, ServiceEntry(shown).name());
}

// Gives the first exact match, case included, or -1. An empty name matches the first service
// without a name.
int findServiceNamed(const QList<Map>& services, const QString& name) {
    for (int i = 0; i < services.size(); ++i)
        if (ServiceEntry(services.at(i)).name() == name) return i;
    return -1;
}

QStringList serviceCategoriesOf(const QList<Map>& services, bool withClientOnly) {
    QStringList categories;
    for (const Map& map : services) {
        const ServiceEntry service(map);
        // Skipped before its category is looked at, so a category used only by client-only
        // services does not appear.
        if (!withClientOnly && service.isClientOnly()) continue;
        const QString category = service.category();
        // Categories come in order of first appearance: Hair, Nails, Hair gives Hair, Nails.
        if (!category.isEmpty() && !categories.contains(category)) categories << category;
    }
    return categories;
}
