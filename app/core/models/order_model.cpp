/*
 * Turns a stored order and its lines into records, and words the delivery method for display.
 * OrderModel::fromFirestore hands each map of `items` to OrderItem::fromMap, then builds the order
 * around the resulting list. Some keys are read without being kept, purely for the reader's type
 * check.
 */
#include "app/core/models/order_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/services/translate.h"

using firestore::Map;

OrderItem OrderItem::fromMap(const Map& data) {
    const FieldReader r(data, QStringLiteral("OrderItem"));
    r.optionalText("imageUrl");  // checked, not kept
    // A line without a quantity counts as one piece.
    return OrderItem(Fields{
        .productId = r.text("productId"),
        .name = r.text("name"),
        .price = r.number("price"),
        .quantity = r.truncated("quantity", 1),
    });
}

OrderModel OrderModel::fromFirestore(const QString& id, const Map& data) {
    const FieldReader r(data, QStringLiteral("OrderModel"));
    // Read for their types only: a wrong one still fails the order.
    r.text("salonId");
    r.text("clientId");
    r.optionalNumber("paymentAmount");
    r.optionalText("paymentIntentId");

    // The lines are converted before the order is built, so the finished list can be moved into it
    // without a copy.
    QList<OrderItem> items;
    for (const Map& line : r.mapList("items")) items.append(OrderItem::fromMap(line));

    // An order lacking these keys is taken as a pending one, picked up at the salon and paid in
    // cash.
    return OrderModel(Fields{
        .id = id,
        .clientName = r.text("clientName"),
        .clientPhone = r.text("clientPhone"),
        .clientAddress = r.optionalText("clientAddress"),
        .items = std::move(items),
        .totalPrice = r.number("totalPrice"),
        .deliveryFee = r.number("deliveryFee"),
        .deliveryMethod = r.text("deliveryMethod", QString(DeliveryMethod::pickup)),
        .paymentMethod = r.text("paymentMethod", QString(PaymentMethod::cod)),
        .paymentStatus = r.optionalText("paymentStatus"),
        .status = r.text("status", QString(OrderStatus::pending)),
        .createdAt = r.localTime("createdAt"),
    });
}

// An order stored without a delivery method is labelled as a pickup too, since fromFirestore has
// already filled in that value.
QString OrderModel::deliveryLabel() const {
    return m.deliveryMethod == DeliveryMethod::pickup ? i18n::tr("order_delivery_pickup")
                                                      : i18n::tr("order_delivery_delivery");
}
