/*
 * Converts a shop product between its stored map and the record, in both directions. fromFirestore
 * and toMap must agree on key names and value types, or a product written by one would not read
 * back the same through the other.
 */
#include "app/core/models/product_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"

using firestore::Map;

ProductModel ProductModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("ProductModel"));
    // A product stored without `isActive` counts as active, and one without `lowStockThreshold`
    // gets 5, the same values a new Fields starts with.
    return ProductModel(Fields{
        .id = id,
        .salonId = r.text("salonId"),
        .name = r.text("name"),
        .description = r.text("description"),
        .price = r.number("price"),
        .images = r.textList("images"),
        .category = r.text("category"),
        .stock = r.truncatedWide("stock", 0),
        .lowStockThreshold = r.truncated("lowStockThreshold", 5),
        .deliveryType = r.text("deliveryType", QString(DeliveryType::pickup)),
        .deliveryCities = r.textList("deliveryCities"),
        .deliveryFee = r.number("deliveryFee"),
        .deliveryDays = r.truncated("deliveryDays", 0),
        .isActive = r.boolean("isActive", true),
        .createdAt = r.localTime("createdAt"),
    });
}

// The id is left out because it is the document's own and comes back as a separate argument of
// fromFirestore. `createdAt` is written from its stamp, since a date-time would cut it to the
// millisecond.
Map ProductModel::toMap() const {
    return {
        {"salonId", m.salonId},
        {"name", m.name},
        {"description", m.description},
        {"price", m.price},
        {"images", textArray(m.images)},
        {"category", m.category},
        {"stock", m.stock},
        {"lowStockThreshold", m.lowStockThreshold},
        {"deliveryType", m.deliveryType},
        {"deliveryCities", textArray(m.deliveryCities)},
        {"deliveryFee", m.deliveryFee},
        {"deliveryDays", m.deliveryDays},
        {"isActive", m.isActive},
        {"createdAt", m.createdAt.stamp},
    };
}
