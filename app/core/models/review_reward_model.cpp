/*
 * Builds a review reward from its stored map, keeping only the id and the creation time.
 */
#include "app/core/models/review_reward_model.h"

#include "app/core/models/field_reader.h"

ReviewRewardModel ReviewRewardModel::fromFirestore(const QString& id, const firestore::Map& data) {
    const FieldReader r(data, QStringLiteral("ReviewRewardModel"));
    // The results are dropped on purpose: these reads are there for FieldReader's type checks, so
    // removing them would let wrongly typed documents through.
    for (const char* key : {"clientId", "clientName", "salonId", "appointmentId", "status"}) r.text(key);
    r.integer(QStringLiteral("discountPercent"), 10);
    r.optionalText(QStringLiteral("promoCode"));
    r.optionalLocalTime(QStringLiteral("validatedAt"));
    return ReviewRewardModel(Fields{.id = id, .createdAt = r.requiredLocalTime(QStringLiteral("createdAt"))});
}
