#pragma once

#include "app/core/models/record_time.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/timezone_helper.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The stored salon types; they choose the service categories (AppConstants).
namespace SalonType {
inline constexpr QLatin1StringView femme{"femme"};
inline constexpr QLatin1StringView homme{"homme"};
inline constexpr QLatin1StringView mixte{"mixte"};
}  // namespace SalonType

// The stored form of a calendar date in `closedDates` and in a member's `unavailableDates`: the
// year in plain digits, the month and the day on two digits ("2025-03-07").
QString calendarDateKey(const QDate& date);

// The owner's salon, one document of `salons`.
//
// `services` and `servicePacks` stay as stored maps because other programs of the service write
// keys this one does not know, and every writer must carry them along. In a service map,
// `assignedMembers` and `memberPriority` both hold team members' names (never their ids): the
// booking matches members by name.
class SalonModel {
public:
    // The loyalty, automatic-promotion and review-reward settings a salon has until it stores its own.
    static firestore::Map defaultLoyaltyConfig();
    static firestore::Map defaultAiPromoConfig();
    static firestore::Map defaultGoogleReviewReward();

    struct Fields {
        QString id;
        QString ownerId;
        QString name;
        QString address;
        QString city;
        QString description;
        QString category;
        double rating = 0.0;
        int reviewCount = 0;
        QStringList images;
        std::optional<QString> logoUrl;
        firestore::Map workingHours;
        QStringList closedDates;  // "2025-03-07"
        QList<firestore::Map> services;
        QStringList serviceCategories;
        QList<firestore::Map> servicePacks;
        QStringList dismissedSetupTasks;
        std::optional<double> latitude;
        std::optional<double> longitude;
        RecordTime createdAt;
        QMap<QString, QString> socialLinks;
        bool rewardPointsEnabled = true;
        firestore::Map loyaltyConfig = defaultLoyaltyConfig();
        bool aiPromosEnabled = false;
        firestore::Map aiPromoConfig = defaultAiPromoConfig();
        firestore::Map googleReviewReward = defaultGoogleReviewReward();
        QString currency = CurrencyHelper::defaultCurrency;
        QString salonType = QString(SalonType::femme);
        QString timezone = TimezoneHelper::defaultZone;

        bool operator==(const Fields&) const = default;
    };

    SalonModel() = default;
    explicit SalonModel(Fields fields) : m(std::move(fields)) {}

    // Fails with "invalid-argument" when `createdAt` is missing or a key holds another type.
    static SalonModel fromFirestore(const QString& id, const firestore::Map& data);
    static SalonModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }
    // The keys the salon save writes; not the id, `servicePacks`, `dismissedSetupTasks` or `currency`.
    firestore::Map toMap() const;
    // Whether `closedDates` holds the date-time's own calendar date, written "2025-03-07".
    bool isClosedOnDate(const QDateTime& dateTime) const;

    const QString& id() const { return m.id; }
    const QString& ownerId() const { return m.ownerId; }
    const QString& name() const { return m.name; }
    const QString& address() const { return m.address; }
    const QString& city() const { return m.city; }
    const QString& description() const { return m.description; }
    const QString& category() const { return m.category; }
    double rating() const { return m.rating; }
    int reviewCount() const { return m.reviewCount; }
    const QStringList& images() const { return m.images; }
    const std::optional<QString>& logoUrl() const { return m.logoUrl; }
    const firestore::Map& workingHours() const { return m.workingHours; }
    const QStringList& closedDates() const { return m.closedDates; }
    const QList<firestore::Map>& services() const { return m.services; }
    const QStringList& serviceCategories() const { return m.serviceCategories; }
    const QList<firestore::Map>& servicePacks() const { return m.servicePacks; }
    const QStringList& dismissedSetupTasks() const { return m.dismissedSetupTasks; }
    const std::optional<double>& latitude() const { return m.latitude; }
    const std::optional<double>& longitude() const { return m.longitude; }
    const QDateTime& createdAt() const { return m.createdAt.dateTime(); }
    const QMap<QString, QString>& socialLinks() const { return m.socialLinks; }
    bool rewardPointsEnabled() const { return m.rewardPointsEnabled; }
    const firestore::Map& loyaltyConfig() const { return m.loyaltyConfig; }
    bool aiPromosEnabled() const { return m.aiPromosEnabled; }
    const firestore::Map& aiPromoConfig() const { return m.aiPromoConfig; }
    const firestore::Map& googleReviewReward() const { return m.googleReviewReward; }
    const QString& currency() const { return m.currency; }
    const QString& salonType() const { return m.salonType; }
    const QString& timezone() const { return m.timezone; }

    // All fields, for building a changed copy: `SalonModel::Fields f = salon.fields(); f.name = ...`.
    const Fields& fields() const { return m; }

    bool operator==(const SalonModel&) const = default;

private:
    Fields m;
};
