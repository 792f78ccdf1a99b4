#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>
#include <optional>

namespace MessageType {
inline constexpr QLatin1StringView text{"text"};
inline constexpr QLatin1StringView customRequest{"custom_request"};  // a service the salon does not list
}  // namespace MessageType

namespace CustomRequestStatus {
inline constexpr QLatin1StringView pending{"pending"};
inline constexpr QLatin1StringView approved{"approved"};
inline constexpr QLatin1StringView rejected{"rejected"};
}  // namespace CustomRequestStatus

// One message of a conversation, a document of its sub-collection `messages`.
class MessageModel {
public:
    struct Fields {
        QString id;
        QString senderId;  // "bot_..." for an automatic reply
        QString text;
        RecordTime sentAt;
        std::optional<QString> imageUrl;
        QString type = QString(MessageType::text);
        std::optional<QString> customRequestStatus;
        std::optional<double> proposedPrice;
        std::optional<int> proposedDuration;  // minutes

        bool operator==(const Fields&) const = default;
    };

    MessageModel() = default;
    explicit MessageModel(Fields fields) : m(std::move(fields)) {}

    // A message read before the server set its time has no sentAt yet and gets the current time.
    // Also checks the types of isAutoReply, ownerResponse and clientPhone, which it does not keep.
    static MessageModel fromFirestore(const QString& id, const firestore::Map& data);
    static MessageModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }

    const QString& id() const { return m.id; }
    const QString& senderId() const { return m.senderId; }
    const QString& text() const { return m.text; }
    const QDateTime& sentAt() const { return m.sentAt.dateTime(); }
    // The stored instant of sentAt, to the nanosecond (a date-time stops at the millisecond).
    const firestore::Timestamp& sentAtStamp() const { return m.sentAt.stamp; }
    const std::optional<QString>& imageUrl() const { return m.imageUrl; }
    const QString& type() const { return m.type; }
    const std::optional<QString>& customRequestStatus() const { return m.customRequestStatus; }
    const std::optional<double>& proposedPrice() const { return m.proposedPrice; }
    const std::optional<int>& proposedDuration() const { return m.proposedDuration; }

    bool operator==(const MessageModel&) const = default;

private:
    Fields m;
};
