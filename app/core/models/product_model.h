#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>
#include <QStringList>

namespace DeliveryType {
inline constexpr QLatin1StringView pickup{"pickup"};
inline constexpr QLatin1StringView national{"national"};
inline constexpr QLatin1StringView cities{"cities"};  // only the cities in deliveryCities
}  // namespace DeliveryType

// A product of the salon's online shop, a document of `products`.
class ProductModel {
public:
    struct Fields {
        QString id;  // empty until stored
        QString salonId;
        QString name;
        QString description;
        double price = 0.0;
        QStringList images;
        QString category;
        int64_t stock = 0;  // orders move it by increments, which may go past an int
        int lowStockThreshold = 5;
        QString deliveryType = QString(DeliveryType::pickup);
        QStringList deliveryCities;
        double deliveryFee = 0.0;
        int deliveryDays = 0;
        bool isActive = true;
        RecordTime createdAt;

        bool operator==(const Fields&) const = default;
    };

    ProductModel() = default;
    explicit ProductModel(Fields fields) : m(std::move(fields)) {}

    // `stock`, `lowStockThreshold` and `deliveryDays` accept any number, cut toward zero; `stock`
    // over the store's whole integer range.
    static ProductModel fromFirestore(const QString& id, const firestore::Map& data);
    static ProductModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }
    // All 14 keys of the product, without the id.
    firestore::Map toMap() const;

    const QString& id() const { return m.id; }
    const QString& salonId() const { return m.salonId; }
    const QString& name() const { return m.name; }
    const QString& description() const { return m.description; }
    double price() const { return m.price; }
    const QStringList& images() const { return m.images; }
    const QString& category() const { return m.category; }
    int64_t stock() const { return m.stock; }
    int lowStockThreshold() const { return m.lowStockThreshold; }
    const QString& deliveryType() const { return m.deliveryType; }
    const QStringList& deliveryCities() const { return m.deliveryCities; }
    double deliveryFee() const { return m.deliveryFee; }
    int deliveryDays() const { return m.deliveryDays; }
    bool isActive() const { return m.isActive; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }

    const Fields& fields() const { return m; }

    bool operator==(const ProductModel&) const = default;

private:
    Fields m;
};
