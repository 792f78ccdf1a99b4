#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/value.h"

#include <QString>

// A conversation between one client and the salon, a document of `conversations` whose id is
// the client's user id, "_", and the salon's id. Written by the service's other clients only.
class ConversationModel {
public:
    struct Fields {
        QString id;
        QString clientName;
        QString lastMessage;
        RecordTime lastMessageAt;
        int unreadByOwner = 0;

        bool operator==(const Fields&) const = default;
    };

    ConversationModel() = default;
    explicit ConversationModel(Fields fields) : m(std::move(fields)) {}

    // Also checks the types of the keys it does not keep (clientId, salonId, salonName, ownerId,
    // unreadByClient, createdAt): a wrong one fails the conversation all the same.
    static ConversationModel fromFirestore(const QString& id, const firestore::Map& data);
    static ConversationModel fromFirestore(const firestore::DocumentSnapshot& doc) {
        return fromFirestore(doc.id(), doc.data());
    }

    const QString& id() const { return m.id; }
    const QString& clientName() const { return m.clientName; }
    const QString& lastMessage() const { return m.lastMessage; }
    const QDateTime& lastMessageAt() const { return m.lastMessageAt.dateTime(); }
    int unreadByOwner() const { return m.unreadByOwner; }

    bool operator==(const ConversationModel&) const = default;

private:
    Fields m;
};
