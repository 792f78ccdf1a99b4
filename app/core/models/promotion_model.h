#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace PromotionType {
inline constexpr QLatin1StringView percent{"percent"};
inline constexpr QLatin1StringView conditional{"conditional"};  // minimum amount, days, hours
inline constexpr QLatin1StringView code{"code"};
}  // namespace PromotionType

// A discount the salon offers, a document of `promotions`: made by the owner, or by the
// automatic-promotion function (isAiGenerated), which may target one client.
class PromotionModel {
public:
    struct Fields {
        QString id;  // empty until stored
        QString salonId;
        QString title;
        QString description;
        QString type = QString(PromotionType::percent);
        std::optional<double> discountPercent;
        std::optional<QString> promoCode;
        std::optional<QStringList> applicableServiceNames;  // service names; none is not an empty list
        std::optional<RecordTime> expiresAt;
        bool isActive = true;
        RecordTime createdAt;
        bool isAiGenerated = false;
        std::optional<QString> aiReason;
        std::optional<QString> targetedClientId;
        std::optional<QString> targetedClientName;
        std::optional<double> minAmount;
        std::optional<QStringList> validDays;
        std::optional<QString> validHoursStart;  // "09:00"
        std::optional<QString> validHoursEnd;

        bool operator==(const Fields&) const = default;
    };

    PromotionModel() = default;
    explicit PromotionModel(Fields fields) : m(std::move(fields)) {}

    static PromotionModel fromFirestore(const QString& id, const firestore::Map& data);
    static PromotionModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }
    // The promotion's keys without the id; a key without a value is left out, never null.
    firestore::Map toMap() const;
    // Whether expiresAt is set and already past on the device's clock, evaluated at each call.
    bool isExpired() const;

    const QString& id() const { return m.id; }
    const QString& salonId() const { return m.salonId; }
    const QString& title() const { return m.title; }
    const QString& description() const { return m.description; }
    const QString& type() const { return m.type; }
    const std::optional<double>& discountPercent() const { return m.discountPercent; }
    const std::optional<QString>& promoCode() const { return m.promoCode; }
    const std::optional<QStringList>& applicableServiceNames() const { return m.applicableServiceNames; }
    std::optional<QDateTime> expiresAt() const;
    bool isActive() const { return m.isActive; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }
    bool isAiGenerated() const { return m.isAiGenerated; }
    const std::optional<QString>& aiReason() const { return m.aiReason; }
    const std::optional<QString>& targetedClientId() const { return m.targetedClientId; }
    const std::optional<QString>& targetedClientName() const { return m.targetedClientName; }
    const std::optional<double>& minAmount() const { return m.minAmount; }
    const std::optional<QStringList>& validDays() const { return m.validDays; }
    const std::optional<QString>& validHoursStart() const { return m.validHoursStart; }
    const std::optional<QString>& validHoursEnd() const { return m.validHoursEnd; }

    const Fields& fields() const { return m; }

    bool operator==(const PromotionModel&) const = default;

private:
    Fields m;
};
