/*
 * Reads the three settings structs out of stored maps and writes them back over those maps. Small
 * helpers look up a key, judge its type and fall back to a default; their put counterparts compare
 * with what is stored before they touch it. The reading and writing rules must stay in step, since
 * putWhole decides with the same storedWhole that reading uses. The last two functions check what
 * the owner types for the review reward.
 */
#include "app/core/models/promotion_settings.h"

#include "app/core/utils/amount_text.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using firestore::Map;
using firestore::Value;

namespace {

// Null means the key is absent; a stored null still gives a pointer. The pointer leads into the
// map, so it must not outlive it.
const Value* stored(const Map& map, const char* key) {
    const auto it = map.find(QString::fromLatin1(key));
    return it == map.end() ? nullptr : &it->second;
}

// A stored number cut toward zero (kept within int); none for anything else.
std::optional<int> storedWhole(const Map& map, const char* key) {
    const Value* v = stored(map, key);
    if (!v || !v->isNumber()) return std::nullopt;
    // 12.9 becomes 12 and -0.5 becomes 0.
    const double n = std::trunc(v->toNumber());
    // NaN has to leave here: it would pass through the clamp, and casting it to int is undefined.
    if (std::isnan(n)) return std::nullopt;
    // The clamp comes before the cast because an out-of-range cast is undefined; 3e9 gives
    // 2147483647.
    return static_cast<int>(std::clamp(n, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int whole(const Map& map, const char* key, int fallback) { return storedWhole(map, key).value_or(fallback); }

// The number 1 or the text "true" counts as off, like an absent key.
bool onlyWhenTrue(const Map& map, const char* key) {
    const Value* v = stored(map, key);
    return v && v->isBool() && v->toBool();
}

// The mirror of onlyWhenTrue: an absent key, a null or the number 0 counts as on.
bool unlessFalse(const Map& map, const char* key) {
    const Value* v = stored(map, key);
    return !(v && v->isBool() && !v->toBool());
}

void putWhole(Map& map, const char* key, int value) {
    // With 12.7 stored and 12 given, 12.7 stays. An absent key never equals a value, so it is
    // written even when the value is the default.
    if (storedWhole(map, key) == value) return;  // reads as value already
    map[QString::fromLatin1(key)] = value;
}

void putFlag(Map& map, const char* key, bool value) {
    const Value* v = stored(map, key);
    // Only a stored boolean can match; an absent key or another type is replaced.
    if (v && v->isBool() && v->toBool() == value) return;
    map[QString::fromLatin1(key)] = value;
}

void putText(Map& map, const char* key, const QString& value) {
    const Value* v = stored(map, key);
    if (v && v->isString() && v->toString() == value) return;
    map[QString::fromLatin1(key)] = value;
}

}  // namespace

LoyaltySettings LoyaltySettings::read(const Map& stored) {
    // A default-built struct supplies the fallbacks, so the numbers are not repeated here.
    const LoyaltySettings d;
    return {.cashbackPercent = whole(stored, "cashbackPercent", d.cashbackPercent),
            .expirationDays = whole(stored, "expirationDays", d.expirationDays),
            .pointsNeverExpire = onlyWhenTrue(stored, "pointsNeverExpire")};
}

// The map is taken by value, so the changes go into a copy and the caller gets the result only
// through the return.
Map LoyaltySettings::writtenOver(Map stored) const {
    putWhole(stored, "cashbackPercent", cashbackPercent);
    putWhole(stored, "expirationDays", expirationDays);
    putFlag(stored, "pointsNeverExpire", pointsNeverExpire);
    return stored;
}

AiPromoSettings AiPromoSettings::read(const Map& stored) {
    const AiPromoSettings d;
    return {.topClientPercent = whole(stored, "topClientPercent", d.topClientPercent),
            .winBackPercent = whole(stored, "winBackPercent", d.winBackPercent),
            .winBackWeeks = whole(stored, "winBackWeeks", d.winBackWeeks),
            .loyalPercent = whole(stored, "loyalPercent", d.loyalPercent),
            .loyalMinVisits = whole(stored, "loyalMinVisits", d.loyalMinVisits),
            .birthdayEnabled = unlessFalse(stored, "birthdayEnabled"),
            .birthdayPercent = whole(stored, "birthdayPercent", d.birthdayPercent)};
}

Map AiPromoSettings::writtenOver(Map stored) const {
    putWhole(stored, "topClientPercent", topClientPercent);
    putWhole(stored, "winBackPercent", winBackPercent);
    putWhole(stored, "winBackWeeks", winBackWeeks);
    putWhole(stored, "loyalPercent", loyalPercent);
    putWhole(stored, "loyalMinVisits", loyalMinVisits);
    putFlag(stored, "birthdayEnabled", birthdayEnabled);
    putWhole(stored, "birthdayPercent", birthdayPercent);
    return stored;
}

ReviewRewardSettings ReviewRewardSettings::read(const Map& stored) {
    // The parameter hides the helper of the same name, hence the leading `::`.
    const Value* url = ::stored(stored, "googleMapsUrl");
    return {.enabled = onlyWhenTrue(stored, "enabled"),
            .discountPercent = whole(stored, "discountPercent", ReviewRewardSettings().discountPercent),
            .googleMapsUrl = url && url->isString() ? url->toString() : QString()};
}

Map ReviewRewardSettings::writtenOver(Map stored) const {
    putFlag(stored, "enabled", enabled);
    putWhole(stored, "discountPercent", discountPercent);
    putText(stored, "googleMapsUrl", googleMapsUrl);
    return stored;
}

bool ReviewRewardSettings::isHttpsLink(const QString& text) {
    const QString t = text.trimmed();
    // Blanks at the ends are forgiven, blanks inside are not. The trimming serves this check only;
    // the caller's text keeps its blanks.
    if (t.isEmpty() || std::any_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); })) return false;
    const QUrl url(t, QUrl::StrictMode);
    // QUrl lowercases the scheme, so an address typed with HTTPS passes too.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

std::optional<int> ReviewRewardSettings::discountFromText(const QString& text) {
    const std::optional<int> typed = AmountText::parseWhole(text);
    if (!typed) return std::nullopt;
    // A typed 0 becomes 1 and 250 becomes 100, rather than being refused.
    return std::clamp(*typed, 1, 100);
}
