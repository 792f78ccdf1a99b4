/*
 * Reads bookings from Firestore into shared, immutable field sets and writes new ones as two maps,
 * one public and one with the contact details. Every way of building a record with given fields
 * ends in the constructor that takes a shared pointer, where the booking time is brought to UTC.
 * Reading can stop at readFields(), so that a caller completes the fields before the record is
 * made.
 */
#include "app/core/models/appointment_model.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"

using firestore::Map;

// Qt::UTC labels the given date and time without converting them: 14:30 stays 14:30. Local time
// would shift the stored instant by the device's offset.
QDateTime appointmentWallClock(QDate date, QTime time) { return QDateTime(date, time, Qt::UTC); }

// UTC has no clock changes, so two successive day starts are always 24 hours apart.
QDateTime appointmentDayStart(QDate date) { return QDateTime(date, QTime(0, 0), Qt::UTC); }

// Default records share one empty field set, so the accessors can dereference m without a null
// check and an empty record costs no allocation of its own.
AppointmentModel::AppointmentModel() {
    static const std::shared_ptr<const Fields> empty = std::make_shared<const Fields>();
    m = empty;
}

AppointmentModel::AppointmentModel(Fields fields) : AppointmentModel(std::make_shared<Fields>(std::move(fields))) {}

// The pointer must not be null. The caller must not write through its own copy afterwards: the
// fields are shared with the record and would change under all its copies.
AppointmentModel::AppointmentModel(std::shared_ptr<Fields> fields) {
    // Views read the UTC fields as the salon's wall clock; a date-time in another zone would show
    // other fields than the instant that gets stored.
    if (fields->dateTime.dateTime().isValid() && fields->dateTime.dateTime().timeSpec() != Qt::UTC) {
        // Rebuilt from the stamp, so the instant stays and only the displayed fields change: 15:30
        // at UTC+1 becomes 14:30 UTC.
        fields->dateTime = RecordTime::utc(fields->dateTime.stamp);
    }
    m = std::move(fields);
}

namespace {

AppointmentModel::Fields fieldsFrom(const QString& id, const FieldReader& r) {
    static const QString upcoming(AppointmentStatus::upcoming);
    // Designated initializers must follow the order in which Fields declares its members, so a new
    // field goes at the same place in both.
    return AppointmentModel::Fields{
        .id = id,
        .clientId = r.text(QStringLiteral("clientId")),
        .salonId = r.text(QStringLiteral("salonId")),
        .salonName = r.text(QStringLiteral("salonName")),
        .serviceName = r.text(QStringLiteral("serviceName")),
        .price = r.number(QStringLiteral("price")),
        .dateTime = r.requiredUtcTime(QStringLiteral("dateTime")),
        .status = r.text(QStringLiteral("status"), upcoming),
        .createdAt = r.requiredLocalTime(QStringLiteral("createdAt")),
        .durationMinutes = r.integer(QStringLiteral("durationMinutes"), 30),
        .clientName = r.optionalText(QStringLiteral("clientName")),
        .clientPhone = r.optionalText(QStringLiteral("clientPhone")),
        .assignedMemberId = r.optionalText(QStringLiteral("assignedMemberId")),
        .assignedMemberName = r.optionalText(QStringLiteral("assignedMemberName")),
        .groupId = r.optionalText(QStringLiteral("groupId")),
        .selectedOptions = r.optionalTextList(QStringLiteral("selectedOptions")),
        .selectedDesignUrl = r.optionalText(QStringLiteral("selectedDesignUrl")),
        .selectedDesignLabel = r.optionalText(QStringLiteral("selectedDesignLabel")),
        .selectedDesignThumbnail = r.optionalText(QStringLiteral("selectedDesignThumbnail")),
        .selectedDesignIsVideo = r.optionalBoolean(QStringLiteral("selectedDesignIsVideo")),
        .managementToken = r.optionalText(QStringLiteral("managementToken")),
        .paymentStatus = r.optionalText(QStringLiteral("paymentStatus")),
        .paymentIntentId = r.optionalText(QStringLiteral("paymentIntentId")),
        .paymentAmount = r.optionalNumber(QStringLiteral("paymentAmount")),
        .paymentCurrency = r.optionalText(QStringLiteral("paymentCurrency")),
        .paymentChargedKind = r.optionalText(QStringLiteral("paymentChargedKind")),
    };
}

}  // namespace

AppointmentModel AppointmentModel::fromFirestore(const QString& id, const Map& data) {
    return AppointmentModel(fieldsFrom(id, FieldReader(data, QStringLiteral("AppointmentModel"))));
}

std::shared_ptr<AppointmentModel::Fields> AppointmentModel::readFields(const firestore::DocumentSnapshot& doc) {
    // Checked before any field is read, so the error names the missing document and not its first
    // missing key.
    if (!doc.exists()) {
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("AppointmentModel: document \"%1\" has no data").arg(doc.id()));
    }
    return std::make_shared<Fields>(fieldsFrom(doc.id(), FieldReader(doc, QStringLiteral("AppointmentModel"))));
}

AppointmentModel AppointmentModel::fromFirestore(const firestore::DocumentSnapshot& doc) { return AppointmentModel(readFields(doc)); }

AppointmentModel AppointmentModel::copyWith(const std::optional<QString>& clientName,
                                            const std::optional<QString>& clientPhone,
                                            const std::optional<QString>& managementToken) const {
    // The shared fields are const and may belong to other records, so the change is made on a full
    // copy. An empty text counts as a value and replaces the old one, while nullopt cannot clear a
    // detail.
    Fields f = *m;
    if (clientName) f.clientName = clientName;
    if (clientPhone) f.clientPhone = clientPhone;
    if (managementToken) f.managementToken = managementToken;
    return AppointmentModel(std::move(f));
}

Map AppointmentModel::toPublicMap() const {
    // The stamps are written, not the QDateTime values, which hold no more than milliseconds.
    Map out{
        {"clientId", m->clientId},
        {"salonId", m->salonId},
        {"salonName", m->salonName},
        {"serviceName", m->serviceName},
        {"price", m->price},
        {"dateTime", m->dateTime.stamp},
        {"status", m->status},
        {"createdAt", m->createdAt.stamp},
        {"durationMinutes", m->durationMinutes},
    };
    putIfSet(out, "assignedMemberId", m->assignedMemberId);
    putIfSet(out, "assignedMemberName", m->assignedMemberName);
    putIfSet(out, "groupId", m->groupId);
    // An empty list is left out like an unset one, so it reads back as unset.
    if (m->selectedOptions && !m->selectedOptions->isEmpty()) out["selectedOptions"] = textArray(*m->selectedOptions);
    putIfSet(out, "selectedDesignUrl", m->selectedDesignUrl);
    putIfSet(out, "selectedDesignLabel", m->selectedDesignLabel);
    putIfSet(out, "selectedDesignThumbnail", m->selectedDesignThumbnail);
    // False and unset are both left out; a reader has to treat a missing key as false.
    if (m->selectedDesignIsVideo.value_or(false)) out["selectedDesignIsVideo"] = true;
    return out;
}

// Holds the same three details that copyWith() can set, and toPublicMap() leaves them out. A new
// detail of this kind has to be added in both places.
Map AppointmentModel::toPrivateMap() const {
    Map out;
    putIfSet(out, "clientName", m->clientName);
    putIfSet(out, "clientPhone", m->clientPhone);
    putIfSet(out, "managementToken", m->managementToken);
    return out;
}
