/*
 * Converts a stock item between its stored map and its fields. An absent or null key takes the
 * default from Fields, except createdAt, which takes the current time, and price, which stays
 * empty.
 */
#include "app/core/models/inventory_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"

using firestore::Map;

InventoryModel InventoryModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("InventoryModel"));
    const Fields defaults;
    return InventoryModel(Fields{
        .id = id,
        .salonId = r.text("salonId"),
        .name = r.text("name"),
        .category = r.text("category", defaults.category),
        .quantity = r.integer("quantity", defaults.quantity),
        .minQuantity = r.integer("minQuantity", defaults.minQuantity),
        .unit = r.text("unit", defaults.unit),
        .price = r.optionalNumber("price"),
        .createdAt = r.localTime("createdAt"),
    });
}

Map InventoryModel::toMap() const {
    Map out{
        {"salonId", m.salonId},
        {"name", m.name},
        {"category", m.category},
        {"quantity", m.quantity},
        {"minQuantity", m.minQuantity},
        {"unit", m.unit},
        {"createdAt", m.createdAt.stamp},
    };
    // An item without a price leaves the key out instead of storing null; price() is empty again
    // when it is read back.
    putIfSet(out, "price", m.price);
    return out;
}
