#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <optional>

namespace OrderStatus {
inline constexpr QLatin1StringView pending{"pending"};
inline constexpr QLatin1StringView confirmed{"confirmed"};
inline constexpr QLatin1StringView delivered{"delivered"};
inline constexpr QLatin1StringView cancelled{"cancelled"};
}  // namespace OrderStatus

namespace DeliveryMethod {
inline constexpr QLatin1StringView pickup{"pickup"};
inline constexpr QLatin1StringView delivery{"delivery"};
}  // namespace DeliveryMethod

namespace PaymentMethod {
inline constexpr QLatin1StringView cod{"cod"};  // cash on delivery or at pickup
inline constexpr QLatin1StringView card{"card"};
}  // namespace PaymentMethod

// One line of an order's `items`.
class OrderItem {
public:
    struct Fields {
        QString productId;
        QString name;
        double price = 0.0;  // unit price
        int quantity = 1;

        bool operator==(const Fields&) const = default;
    };

    OrderItem() = default;
    explicit OrderItem(Fields fields) : m(std::move(fields)) {}

    // `quantity` accepts any number, cut toward zero.
    static OrderItem fromMap(const firestore::Map& data);

    const QString& productId() const { return m.productId; }
    const QString& name() const { return m.name; }
    double price() const { return m.price; }
    int quantity() const { return m.quantity; }

    bool operator==(const OrderItem&) const = default;

private:
    Fields m;
};

// An order of the salon's online shop, a document of `orders`. Orders are created by the mobile
// app; this system changes them only through the database service, so the record has no writer.
class OrderModel {
public:
    struct Fields {
        QString id;
        QString clientName;
        QString clientPhone;
        std::optional<QString> clientAddress;
        QList<OrderItem> items;
        double totalPrice = 0.0;  // the lines; the delivery fee is apart
        double deliveryFee = 0.0;
        QString deliveryMethod = QString(DeliveryMethod::pickup);
        QString paymentMethod = QString(PaymentMethod::cod);
        std::optional<QString> paymentStatus;
        QString status = QString(OrderStatus::pending);
        RecordTime createdAt;

        bool operator==(const Fields&) const = default;
    };

    OrderModel() = default;
    explicit OrderModel(Fields fields) : m(std::move(fields)) {}

    static OrderModel fromFirestore(const QString& id, const firestore::Map& data);
    static OrderModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }

    // "Retrait au salon" for a pickup, "Livraison" for any other method, in the active language.
    QString deliveryLabel() const;

    const QString& id() const { return m.id; }
    const QString& clientName() const { return m.clientName; }
    const QString& clientPhone() const { return m.clientPhone; }
    const std::optional<QString>& clientAddress() const { return m.clientAddress; }
    const QList<OrderItem>& items() const { return m.items; }
    double totalPrice() const { return m.totalPrice; }
    double deliveryFee() const { return m.deliveryFee; }
    const QString& deliveryMethod() const { return m.deliveryMethod; }
    const QString& paymentMethod() const { return m.paymentMethod; }
    const std::optional<QString>& paymentStatus() const { return m.paymentStatus; }
    const QString& status() const { return m.status; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }

    bool operator==(const OrderModel&) const = default;

private:
    Fields m;
};
