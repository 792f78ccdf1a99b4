/*
 * Converts the salon document between its stored map and SalonModel, and answers whether the salon
 * is closed on a day. Reading is lenient for social links and the timezone, which have their own
 * helpers here, while the other keys go straight through FieldReader. toMap produces the map that
 * the salon save merges, so a key it omits and a key it writes as null have different effects.
 * Closed days are matched as text, which makes calendarDateKey the one place that fixes their
 * format.
 */
#include "app/core/models/salon_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// A stored value written as text, for social links: other programs of the service store numbers
// or flags there now and then, and the salon screen still shows them.
QString valueText(const Value& v) {
    switch (v.type()) {
    // A network stored as null therefore stays in the links, with an empty text.
    case firestore::ValueType::Null: return {};
    case firestore::ValueType::String: return v.toString();
    case firestore::ValueType::Boolean: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case firestore::ValueType::Integer: return QString::number(v.toInteger());
    case firestore::ValueType::Double: {
        // Other doubles get 17 significant digits, enough to read the same double back: 0.1 gives
        // 0.10000000000000001. From 1e15 on, whole values take this path too and lose the ".0".
        const double d = v.toDouble();
        // A whole double keeps its ".0" so that it reads as the number it was (42.0, not 42).
        return d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(d, 'f', 1) : QString::number(d, 'g', 17);
    }
    case firestore::ValueType::Timestamp: return v.toTimestamp().toDateTime().toString(Qt::ISODateWithMs);
    case firestore::ValueType::Array: {
        QStringList parts;
        // Elements are converted by the same function, so nesting works to any depth: the array 1,
        // true gives "[1, true]". Texts inside are not quoted.
        for (const Value& e : v.toArray()) parts.append(valueText(e));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case firestore::ValueType::Map: {
        QStringList parts;
        for (const auto& [k, e] : v.toMap()) parts.append(k + QStringLiteral(": ") + valueText(e));
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    // A type without a case of its own shows its type name instead of its content.
    default: return Value::typeName(v.type());
    }
}

// Any stored value that is not a text with something besides blanks falls back to the default
// zone; the text itself is kept untouched, blanks included.
QString readTimezone(const FieldReader& r) {
    const Value* v = r.value(QStringLiteral("timezone"));
    if (v && v->isString() && !v->toString().trimmed().isEmpty()) return v->toString();
    return TimezoneHelper::defaultZone;
}

QMap<QString, QString> readSocialLinks(const FieldReader& r) {
    QMap<QString, QString> links;
    // Links are plain text from here on, so toMap writes a link stored as the number 42 back as
    // the text "42".
    for (const auto& [network, link] : r.map(QStringLiteral("socialLinks"))) links.insert(network, valueText(link));
    return links;
}

// The empty Value is the null that toMap relies on to clear a stored key.
Value optionalValue(const std::optional<QString>& v) { return v ? Value(*v) : Value(); }
Value optionalValue(const std::optional<double>& v) { return v ? Value(*v) : Value(); }

}  // namespace

// These keys and numbers match the initializers of LoyaltySettings; change both together, or a
// salon without a stored map and one with an incomplete map would get different defaults.
Map SalonModel::defaultLoyaltyConfig() {
    return {{"cashbackPercent", 5}, {"expirationDays", 30}, {"pointsNeverExpire", false}};
}

// Kept equal to the initializers of AiPromoSettings for the same reason.
Map SalonModel::defaultAiPromoConfig() {
    return {{"topClientPercent", 30}, {"winBackPercent", 20}, {"winBackWeeks", 3}, {"loyalPercent", 15},
            {"loyalMinVisits", 10},   {"birthdayEnabled", true}, {"birthdayPercent", 20}};
}

// Kept equal to ReviewRewardSettings, whose link is also empty at first.
Map SalonModel::defaultGoogleReviewReward() {
    return {{"enabled", false}, {"discountPercent", 10}, {"googleMapsUrl", ""}};
}

SalonModel SalonModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("SalonModel"));
    // Designated initializers must follow the order in which Fields declares its members, so a new
    // field goes in the same place in both. The default maps stand in for a whole missing map;
    // single missing keys are filled later by the settings structs when they read it.
    return SalonModel(Fields{
        .id = id,
        .ownerId = r.text("ownerId"),
        .name = r.text("name"),
        .address = r.text("address"),
        .city = r.text("city"),
        .description = r.text("description"),
        .category = r.text("category"),
        .rating = r.number("rating"),
        .reviewCount = r.integer("reviewCount", 0),
        .images = r.textList("images"),
        .logoUrl = r.optionalText("logoUrl"),
        .workingHours = r.map("workingHours"),
        .closedDates = r.textList("closedDates"),
        .services = r.mapList("services"),
        .serviceCategories = r.textList("serviceCategories"),
        .servicePacks = r.mapList("servicePacks"),
        .dismissedSetupTasks = r.textList("dismissedSetupTasks"),
        .latitude = r.optionalNumber("latitude"),
        .longitude = r.optionalNumber("longitude"),
        .createdAt = r.requiredLocalTime("createdAt"),
        .socialLinks = readSocialLinks(r),
        .rewardPointsEnabled = r.boolean("rewardPointsEnabled", true),
        .loyaltyConfig = r.map("loyaltyConfig", defaultLoyaltyConfig()),
        .aiPromosEnabled = r.boolean("aiPromosEnabled", false),
        .aiPromoConfig = r.map("aiPromoConfig", defaultAiPromoConfig()),
        .googleReviewReward = r.map("googleReviewReward", defaultGoogleReviewReward()),
        .currency = r.text("currency", CurrencyHelper::defaultCurrency),
        .salonType = r.text("salonType", QString(SalonType::femme)),
        .timezone = readTimezone(r),
    });
}

// The keys left out keep their stored values through the merge, so a change made only to the
// packs, the dismissed tasks or the currency is not saved by this map.
Map SalonModel::toMap() const {
    Map links;
    // An explicit iterator is used because a range loop over a QMap gives the values without their
    // keys.
    for (auto it = m.socialLinks.begin(); it != m.socialLinks.end(); ++it) links[it.key()] = it.value();
    // logoUrl, latitude and longitude are written as null when absent: the salon save merges this
    // map into the stored document, and a cleared value must clear the stored one.
    return {
        {"ownerId", m.ownerId},
        {"name", m.name},
        {"address", m.address},
        {"city", m.city},
        {"description", m.description},
        {"category", m.category},
        {"rating", m.rating},
        {"reviewCount", m.reviewCount},
        {"images", textArray(m.images)},
        {"logoUrl", optionalValue(m.logoUrl)},
        {"workingHours", m.workingHours},
        {"closedDates", textArray(m.closedDates)},
        {"services", mapArray(m.services)},
        {"serviceCategories", textArray(m.serviceCategories)},
        {"latitude", optionalValue(m.latitude)},
        {"longitude", optionalValue(m.longitude)},
        {"createdAt", m.createdAt.stamp},
        {"socialLinks", links},
        {"rewardPointsEnabled", m.rewardPointsEnabled},
        {"loyaltyConfig", m.loyaltyConfig},
        {"aiPromosEnabled", m.aiPromosEnabled},
        {"aiPromoConfig", m.aiPromoConfig},
        {"googleReviewReward", m.googleReviewReward},
        {"salonType", m.salonType},
        {"timezone", m.timezone},
    };
}

// Month and day are padded to two digits, the year is not: 7 March 2025 gives "2025-03-07". An
// invalid date gives "0-00-00".
QString calendarDateKey(const QDate& d) {
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

bool SalonModel::isClosedOnDate(const QDateTime& dateTime) const {
    // No zone conversion happens here, so the caller passes a date-time already expressed in the
    // zone whose day it means.
    return m.closedDates.contains(calendarDateKey(dateTime.date()));
}
