#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>

namespace ChargeCategory {
inline constexpr QLatin1StringView fixe{"Fixe"};
inline constexpr QLatin1StringView variable{"Variable"};
}  // namespace ChargeCategory

// One expense of the salon in a month, a document of `charges`.
class ChargeModel {
public:
    struct Fields {
        QString id;  // empty until stored
        QString salonId;
        QString label;
        QString category = QString(ChargeCategory::variable);
        QString type = QStringLiteral("Autre");
        double amount = 0.0;
        int month = 1;  // 1 (January) to 12
        int year = 0;
        RecordTime createdAt;

        bool operator==(const Fields&) const = default;
    };

    ChargeModel() = default;
    explicit ChargeModel(Fields fields) : m(std::move(fields)) {}

    // `month` and `year` accept only stored integers; an absent year is the device's current one.
    static ChargeModel fromFirestore(const QString& id, const firestore::Map& data);
    static ChargeModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }
    // All 8 keys, without the id.
    firestore::Map toMap() const;

    const QString& id() const { return m.id; }
    const QString& salonId() const { return m.salonId; }
    const QString& label() const { return m.label; }
    const QString& category() const { return m.category; }
    const QString& type() const { return m.type; }
    double amount() const { return m.amount; }
    int month() const { return m.month; }
    int year() const { return m.year; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }

    const Fields& fields() const { return m; }

    bool operator==(const ChargeModel&) const = default;

private:
    Fields m;
};
