/*
 * Converts an expense between its stored map and its fields: reading goes through a type-checked
 * reader that throws on a wrong type, and writing builds the map directly.
 */
#include "app/core/models/charge_model.h"

#include "app/core/models/field_reader.h"

using firestore::Map;

ChargeModel ChargeModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("ChargeModel"));
    // Supplies the fallbacks for category, type and month. The year is kept apart: its default
    // here is 0, while an absent year must read as the current one.
    const Fields defaults;
    return ChargeModel(Fields{
        .id = id,
        .salonId = r.text("salonId"),
        .label = r.text("label"),
        .category = r.text("category", defaults.category),
        .type = r.text("type", defaults.type),
        .amount = r.number("amount"),
        .month = r.integer("month", defaults.month),
        .year = r.optionalInteger("year").value_or(deviceNow().date().year()),
        .createdAt = r.localTime("createdAt"),
    });
}

Map ChargeModel::toMap() const {
    return {
        {"salonId", m.salonId},
        {"label", m.label},
        {"category", m.category},
        {"type", m.type},
        {"amount", m.amount},
        {"month", m.month},
        {"year", m.year},
        {"createdAt", m.createdAt.stamp},
    };
}
