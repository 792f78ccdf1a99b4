#pragma once

#include "app/core/models/conversation_model.h"
#include "app/core/models/message_model.h"
#include "platform/async/stream.h"
#include "platform/auth/auth.h"
#include "platform/firestore/firestore.h"

#include <QDateTime>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// Reads and writes of the conversations between the salon and its clients and of their messages.
// Holds no state of its own, so any number of instances behave alike.
//
// A conversation's id is the client's user id, "_", and the salon's id. The writes go only to
// conversations of the signed-in owner's own salon: the salon is taken from the id (never from
// keys of the conversation document, which clients write) and checked against the salon's stored
// owner; any other conversation is refused with "permission-denied" before anything is written.
// Without a signed-in user the writes fail with "unauthenticated".
class MessageService {
public:
    // Over the application's document database client; the writes ask the identity client who
    // is signed in at the moment they run.
    MessageService();

    // Messages per page: the live page and each older page.
    static constexpr int kPageSize = 50;

    // The salon's id in a conversation id: everything after the first "_" (it may hold more
    // underscores); empty when the id has no client part or no salon part.
    static QString salonIdOf(const QString& conversationId);
    // The client's part of a conversation id of the salon salonId: the text before "_" + salonId
    // at its end. None when the id does not end so, has nothing before it, or is not one path
    // segment.
    static std::optional<QString> clientPartOf(const QString& conversationId, const QString& salonId);

    // The 50 newest messages of the conversation, oldest first, live.
    async::Stream<QList<MessageModel>> getMessages(const QString& conversationId) const;
    // The up to 50 messages just before `oldest` in the conversation's order, oldest first. The
    // order is the live page's: by time to the nanosecond, then by id, so a message stored in
    // the same instant as `oldest` (a message and its automatic reply written together) is in
    // this page or was in the page that holds `oldest`, never in neither.
    QCoro::Task<QList<MessageModel>> getOlderMessages(QString conversationId, MessageModel oldest) const;
    // One batch: the owner's text message (trimmed, with the server's time) and the conversation's
    // last message, its time and the client's unread count raised by one. The sender must be the
    // signed-in user. Fails, writing nothing, when the conversation does not exist.
    QCoro::Task<> sendMessage(QString conversationId, QString senderId, QString text) const;
    // Sets the owner's unread count to 0; fails when the conversation does not exist.
    QCoro::Task<> markReadByOwner(QString conversationId) const;
    // The 50 conversations whose `ownerId` is ownerId (the salon's id) with the latest activity,
    // latest first, live.
    async::Stream<QList<ConversationModel>> getOwnerConversations(const QString& ownerId) const;

    // The salon's answer to a custom request; a term that is not given keeps its stored key.
    struct RequestTerms {
        std::optional<double> proposedPrice;
        std::optional<int> proposedDuration;  // minutes
        std::optional<QString> proposedServiceName;
    };
    QCoro::Task<> updateCustomRequest(QString conversationId, QString messageId, QString status,
                                      RequestTerms terms = {}) const;

    // The service a custom request becomes when the salon accepts it.
    struct ApprovedService {
        QString name;
        double price = 0;
        int durationMinutes = 30;
        std::optional<QString> memberName;  // the team member who performs it
        std::optional<QString> imageUrl;    // the request's picture
    };
    // One transaction on the salon salonId, which must be the signed-in owner's: reads the salon's
    // `services` afresh, appends the service reserved for the conversation's client, and marks the
    // message "approved" with the agreed price, duration and name; both are written or neither.
    // The client is the conversation's stored `clientId`, or the id's client part when it has
    // none. A conversation id that is not of that salon is refused with "permission-denied"
    // before anything is read.
    QCoro::Task<> approveCustomRequest(QString salonId, QString conversationId, QString messageId,
                                       ApprovedService service) const;

private:
    firestore::Firestore* m_db;
};
