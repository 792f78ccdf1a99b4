#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The statuses this system writes; other programs may store other values, shown as they are.
namespace AppointmentStatus {
inline constexpr QLatin1StringView upcoming{"upcoming"};
inline constexpr QLatin1StringView completed{"completed"};
inline constexpr QLatin1StringView cancelled{"cancelled"};
}  // namespace AppointmentStatus

// The `clientId` of a desk booking whose client gave a verified WhatsApp number.
inline constexpr QLatin1StringView kWalkInClientId{"walk-in"};

// Appointment times hold the salon's wall clock as a UTC instant: a booking for 14:30 on 7 March
// in the salon is stored as 7 March 14:30 UTC, whatever the salon's offset or the device's zone.
// Views show the UTC fields unchanged, and windows are bounded by UTC midnights of calendar dates.

// The stored form of the salon-local date and time.
QDateTime appointmentWallClock(QDate date, QTime time);
// The bound of a calendar date in the same time base: a day runs from its UTC midnight to the next.
QDateTime appointmentDayStart(QDate date);

// One booking, a document of `appointments`. The client's name, phone and management token live
// in the private sub-document `private/contact` and are joined in with copyWith(). Copies share
// their fields, so that lists of thousands of bookings copy and compare quickly.
class AppointmentModel {
public:
    struct Fields {
        QString id;
        QString clientId;
        QString salonId;
        QString salonName;
        QString serviceName;
        double price = 0.0;
        RecordTime dateTime;  // wall clock as UTC; the constructor converts other zones to UTC
        QString status = QString(AppointmentStatus::upcoming);
        RecordTime createdAt;  // a true instant
        int durationMinutes = 30;
        std::optional<QString> clientName;
        std::optional<QString> clientPhone;
        std::optional<QString> assignedMemberId;
        std::optional<QString> assignedMemberName;
        std::optional<QString> groupId;
        std::optional<QStringList> selectedOptions;
        std::optional<QString> selectedDesignUrl;
        std::optional<QString> selectedDesignLabel;
        std::optional<QString> selectedDesignThumbnail;
        std::optional<bool> selectedDesignIsVideo;
        std::optional<QString> managementToken;
        std::optional<QString> paymentStatus;
        std::optional<QString> paymentIntentId;
        std::optional<double> paymentAmount;
        std::optional<QString> paymentCurrency;
        std::optional<QString> paymentChargedKind;

        bool operator==(const Fields&) const = default;
    };

    AppointmentModel();
    explicit AppointmentModel(Fields fields);
    // Takes fields made for it (readFields()), completed in place, without copying them.
    explicit AppointmentModel(std::shared_ptr<Fields> fields);

    // Fails with "invalid-argument" when `dateTime` or `createdAt` is missing or a key holds
    // another type.
    static AppointmentModel fromFirestore(const QString& id, const firestore::Map& data);
    // A document that does not exist has no data and fails too.
    static AppointmentModel fromFirestore(const firestore::DocumentSnapshot& doc);
    // The fields alone, failing as fromFirestore() does: a list completes them in place (its
    // contact joined in) before it makes the record of them.
    static std::shared_ptr<Fields> readFields(const firestore::DocumentSnapshot& doc);

    // A copy with the contact details that are given with a value; the others stay.
    AppointmentModel copyWith(const std::optional<QString>& clientName = std::nullopt,
                              const std::optional<QString>& clientPhone = std::nullopt,
                              const std::optional<QString>& managementToken = std::nullopt) const;

    // The public document of a new appointment: never the contact details, the payment or the id.
    firestore::Map toPublicMap() const;
    // The private contact: only the details that have a value; empty when none has.
    firestore::Map toPrivateMap() const;

    const QString& id() const { return m->id; }
    const QString& clientId() const { return m->clientId; }
    const QString& salonId() const { return m->salonId; }
    const QString& salonName() const { return m->salonName; }
    const QString& serviceName() const { return m->serviceName; }
    double price() const { return m->price; }
    const QDateTime& dateTime() const { return m->dateTime.dateTime(); }
    const QString& status() const { return m->status; }
    const QDateTime& createdAt() const { return m->createdAt.dateTime(); }
    int durationMinutes() const { return m->durationMinutes; }
    const std::optional<QString>& clientName() const { return m->clientName; }
    const std::optional<QString>& clientPhone() const { return m->clientPhone; }
    const std::optional<QString>& assignedMemberId() const { return m->assignedMemberId; }
    const std::optional<QString>& assignedMemberName() const { return m->assignedMemberName; }
    const std::optional<QString>& groupId() const { return m->groupId; }
    const std::optional<QStringList>& selectedOptions() const { return m->selectedOptions; }
    const std::optional<QString>& selectedDesignUrl() const { return m->selectedDesignUrl; }
    const std::optional<QString>& selectedDesignLabel() const { return m->selectedDesignLabel; }
    const std::optional<QString>& selectedDesignThumbnail() const { return m->selectedDesignThumbnail; }
    const std::optional<bool>& selectedDesignIsVideo() const { return m->selectedDesignIsVideo; }
    const std::optional<QString>& managementToken() const { return m->managementToken; }
    const std::optional<QString>& paymentStatus() const { return m->paymentStatus; }
    const std::optional<QString>& paymentIntentId() const { return m->paymentIntentId; }
    const std::optional<double>& paymentAmount() const { return m->paymentAmount; }
    const std::optional<QString>& paymentCurrency() const { return m->paymentCurrency; }
    const std::optional<QString>& paymentChargedKind() const { return m->paymentChargedKind; }

    const Fields& fields() const { return *m; }

    bool operator==(const AppointmentModel& o) const { return m == o.m || *m == *o.m; }

private:
    // Shared by the copies of a record, which never changes: lists of thousands of appointments
    // (a year's, filtered again at each keystroke of a search) copy records, not their fields.
    std::shared_ptr<const Fields> m;
};
