#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>
#include <optional>

// A stock item of the salon's own supplies, a document of `inventory`.
class InventoryModel {
public:
    struct Fields {
        QString id;  // empty until stored
        QString salonId;
        QString name;
        QString category = QStringLiteral("Produit");
        int quantity = 0;
        int minQuantity = 2;
        QString unit = QStringLiteral("unité");
        std::optional<double> price;
        RecordTime createdAt;

        bool operator==(const Fields&) const = default;
    };

    InventoryModel() = default;
    explicit InventoryModel(Fields fields) : m(std::move(fields)) {}

    // `quantity` and `minQuantity` accept only stored integers (3.0 fails).
    static InventoryModel fromFirestore(const QString& id, const firestore::Map& data);
    static InventoryModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }
    // The item's keys without the id; `price` only when there is one.
    firestore::Map toMap() const;

    const QString& id() const { return m.id; }
    const QString& salonId() const { return m.salonId; }
    const QString& name() const { return m.name; }
    const QString& category() const { return m.category; }
    int quantity() const { return m.quantity; }
    int minQuantity() const { return m.minQuantity; }
    const QString& unit() const { return m.unit; }
    const std::optional<double>& price() const { return m.price; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }

    const Fields& fields() const { return m; }

    bool operator==(const InventoryModel&) const = default;

private:
    Fields m;
};
