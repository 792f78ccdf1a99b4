/*
 * Turns stored promotion maps into PromotionModel objects and back, and tells whether a promotion
 * has run out. fromFirestore gathers the keys through one FieldReader into Fields, and toMap
 * writes the same keys from them. The id travels beside the map in both directions, never inside
 * it.
 */
#include "app/core/models/promotion_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"
#include "platform/async/clock.h"

using firestore::Map;

// The fallbacks given for type, isActive and isAiGenerated repeat the initializers in Fields, so
// change both places together.
PromotionModel PromotionModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("PromotionModel"));
    return PromotionModel(Fields{
        .id = id,
        .salonId = r.text("salonId"),
        .title = r.text("title"),
        .description = r.text("description"),
        .type = r.text("type", QString(PromotionType::percent)),
        .discountPercent = r.optionalNumber("discountPercent"),
        .promoCode = r.optionalText("promoCode"),
        .applicableServiceNames = r.optionalTextList("applicableServiceNames"),
        .expiresAt = r.optionalLocalTime("expiresAt"),
        .isActive = r.boolean("isActive", true),
        .createdAt = r.localTime("createdAt"),
        .isAiGenerated = r.boolean("isAiGenerated", false),
        .aiReason = r.optionalText("aiReason"),
        .targetedClientId = r.optionalText("targetedClientId"),
        .targetedClientName = r.optionalText("targetedClientName"),
        .minAmount = r.optionalNumber("minAmount"),
        .validDays = r.optionalTextList("validDays"),
        .validHoursStart = r.optionalText("validHoursStart"),
        .validHoursEnd = r.optionalText("validHoursEnd"),
    });
}

Map PromotionModel::toMap() const {
    // createdAt goes out as its stamp, because the date-time would cut it to the millisecond.
    Map out{
        {"salonId", m.salonId},
        {"title", m.title},
        {"description", m.description},
        {"type", m.type},
        {"isActive", m.isActive},
        {"createdAt", m.createdAt.stamp},
        {"isAiGenerated", m.isAiGenerated},
    };
    // Leaving a key out is not the same as clearing it: where this map is merged into a stored
    // document, the old value stays.
    putIfSet(out, "discountPercent", m.discountPercent);
    putIfSet(out, "promoCode", m.promoCode);
    putIfSet(out, "applicableServiceNames", m.applicableServiceNames);
    putIfSet(out, "expiresAt", m.expiresAt);
    putIfSet(out, "aiReason", m.aiReason);
    putIfSet(out, "targetedClientId", m.targetedClientId);
    putIfSet(out, "targetedClientName", m.targetedClientName);
    putIfSet(out, "minAmount", m.minAmount);
    putIfSet(out, "validDays", m.validDays);
    putIfSet(out, "validHoursStart", m.validHoursStart);
    putIfSet(out, "validHoursEnd", m.validHoursEnd);
    return out;
}

std::optional<QDateTime> PromotionModel::expiresAt() const {
    // Built afresh at each call, because the field holds a RecordTime whose date-time may not be
    // converted yet.
    return m.expiresAt ? std::optional(m.expiresAt->dateTime()) : std::nullopt;
}

bool PromotionModel::isExpired() const {
    // The comparison is strict: a promotion ending at 18:00:00.000 is still valid at that
    // millisecond and expired one later. isActive plays no part.
    return m.expiresAt && m.expiresAt->dateTime() < async::Clock::instance().now();
}
