/*
 * Streams and pages the messages of salon conversations, and writes the owner's side of them: new
 * messages, read marks and answers to custom requests. Sending, marking as read and updating a
 * request first wait for requireOwnConversation and write only once it has passed. Approving a
 * request checks ownership inside its own transaction instead, because it changes the salon and
 * the message together. A conversation id is a client part and a salon id joined by an underscore,
 * and the checks rest on taking it apart.
 */
#include "app/core/services/message_service.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/service_entry.h"
#include "app/core/services/record_lists.h"

#include <algorithm>
#include <functional>

using firestore::Direction;
using firestore::FieldValue;
using firestore::Firestore;
using firestore::Map;
using firestore::Op;

namespace {

constexpr int kConversationLimit = 50;
const QString kConversations = QStringLiteral("conversations");
const QString kMessages = QStringLiteral("messages");

// The queries sort newest first so that their limit keeps the latest messages; the page is turned
// round here to read from old to new.
QList<MessageModel> oldestFirst(const firestore::QuerySnapshot& newestFirst) {
    QList<MessageModel> messages = recordsOf<MessageModel>(newestFirst);
    std::reverse(messages.begin(), messages.end());
    return messages;
}

async::CloudError refused(const QString& why) {
    return async::CloudError(QStringLiteral("permission-denied"), QStringLiteral("MessageService: ") + why);
}

// Refuses, before any write, a conversation that is not one of the signed-in owner's salon. The
// ids come from documents that clients write, so they are checked rather than trusted: an id
// must be one path segment, and the salon it names must be stored with this user as its owner.
QCoro::Task<> requireOwnConversation(Firestore* db, std::optional<auth::User> user, QString conversationId) {
    if (!user) {
        throw async::CloudError(QStringLiteral("unauthenticated"), QStringLiteral("MessageService: not signed in"));
    }
    // The id is tested before the read, since a slash in it would change which document the path
    // names.
    const QString salonId = MessageService::salonIdOf(conversationId);
    if (salonId.isEmpty() || conversationId.contains(u'/')) throw refused(QStringLiteral("not a conversation id"));
    QCoro::Task<firestore::DocumentSnapshot> reading = db->collection(QStringLiteral("salons")).doc(salonId).get();
    const firestore::DocumentSnapshot salon = co_await reading;
    if (!salon.exists()) throw refused(QStringLiteral("the conversation's salon does not exist"));
    const FieldReader reader(salon.data(), QStringLiteral("salon"));
    // The stored owner decides, not the id: a well-formed id naming someone else's salon gets this
    // far and is refused here.
    if (reader.text(QStringLiteral("ownerId")) != user->uid) {
        throw refused(QStringLiteral("the conversation belongs to another salon"));
    }
}

}  // namespace

MessageService::MessageService() : m_db(&Firestore::instance()) {}

// Splits at the first underscore: "c1_s1" gives "s1" and "c1_s_2" gives "s_2". An id with no
// underscore, with nothing before it or with nothing after it gives an empty text, which
// requireOwnConversation refuses.
QString MessageService::salonIdOf(const QString& conversationId) {
    const qsizetype split = conversationId.indexOf(u'_');
    if (split <= 0) return {};
    return conversationId.mid(split + 1);
}

// Matches the known salon id at the end instead of searching for an underscore, so the client part
// may contain some: "a_b_s1" with salon "s1" gives "a_b". An empty salon id is refused, as its
// suffix would be a bare underscore that says nothing about the salon.
std::optional<QString> MessageService::clientPartOf(const QString& conversationId, const QString& salonId) {
    const QString suffix = QStringLiteral("_") + salonId;
    if (salonId.isEmpty() || conversationId.contains(u'/') || !conversationId.endsWith(suffix)) return std::nullopt;
    const QString client = conversationId.chopped(suffix.size());
    if (client.isEmpty()) return std::nullopt;
    return client;
}

// Each change delivers the newest page again as a whole, so older messages drop out of it as new
// ones arrive; getOlderMessages fetches those. Ordering by sentAt leaves out documents without
// that field.
async::Stream<QList<MessageModel>> MessageService::getMessages(const QString& conversationId) const {
    return m_db->collection(kConversations)
        .doc(conversationId)
        .collection(kMessages)
        .orderBy(QStringLiteral("sentAt"), Direction::Descending)
        .limit(kPageSize)
        .snapshots()
        .map(&oldestFirst);
}

// The caller passes the earliest message it holds, and the page ends just before it. The id goes
// into the cursor with the timestamp so that messages sent at the same instant are neither skipped
// nor repeated.
QCoro::Task<QList<MessageModel>> MessageService::getOlderMessages(QString conversationId, MessageModel oldest) const {
    QCoro::Task<firestore::QuerySnapshot> reading =
        m_db->collection(kConversations)
            .doc(conversationId)
            .collection(kMessages)
            .orderBy(QStringLiteral("sentAt"), Direction::Descending)
            .startAfter({firestore::Value(oldest.sentAtStamp())}, oldest.id())
            .limit(kPageSize)
            .get();
    const firestore::QuerySnapshot page = co_await reading;
    co_return oldestFirst(page);
}

QCoro::Task<> MessageService::sendMessage(QString conversationId, QString senderId, QString text) const {
    Firestore* db = m_db;  // the service may be gone once the check is back
    const std::optional<auth::User> user = auth::Auth::instance().currentUser();
    // Without a user this test is passed over, and requireOwnConversation then reports
    // "unauthenticated" rather than a wrong sender.
    if (user && senderId != user->uid) throw refused(QStringLiteral("the sender is not the signed-in user"));
    QCoro::Task<> checking = requireOwnConversation(db, user, conversationId);
    co_await checking;

    const QString trimmed = text.trimmed();
    const auto conversation = db->collection(kConversations).doc(conversationId);
    // Both writes go through or neither does. The update needs an existing conversation, so a
    // message is never stored under one that is missing.
    firestore::WriteBatch batch = db->batch();
    batch.set(conversation.collection(kMessages).doc(),
              Map{{QStringLiteral("senderId"), senderId},
                  {QStringLiteral("text"), trimmed},
                  {QStringLiteral("sentAt"), FieldValue::serverTimestamp()},
                  {QStringLiteral("type"), QString(MessageType::text)}});
    // The increment is worked out by the server, so messages sent at the same time are each
    // counted, which writing back a number read earlier would not ensure.
    batch.update(conversation, Map{{QStringLiteral("lastMessage"), trimmed},
                                   {QStringLiteral("lastMessageAt"), FieldValue::serverTimestamp()},
                                   {QStringLiteral("unreadByClient"), FieldValue::increment(int64_t(1))}});
    QCoro::Task<> committing = batch.commit();
    co_await committing;
}

QCoro::Task<> MessageService::markReadByOwner(QString conversationId) const {
    Firestore* db = m_db;
    QCoro::Task<> checking = requireOwnConversation(db, auth::Auth::instance().currentUser(), conversationId);
    co_await checking;
    // Set to zero outright, whatever the count was; the update leaves the conversation's other
    // fields alone.
    const Map data{{QStringLiteral("unreadByOwner"), 0}};
    QCoro::Task<> updating = db->collection(kConversations).doc(conversationId).update(data);
    co_await updating;
}

async::Stream<QList<ConversationModel>> MessageService::getOwnerConversations(const QString& ownerId) const {
    // Only the latest 50 conversations are followed; one that falls behind them leaves the list
    // until a new message brings it back. A conversation without lastMessageAt does not appear.
    return m_db->collection(kConversations)
        .where(QStringLiteral("ownerId"), Op::Equal, ownerId)
        .orderBy(QStringLiteral("lastMessageAt"), Direction::Descending)
        .limit(kConversationLimit)
        .snapshots()
        .map([](const firestore::QuerySnapshot& s) { return recordsOf<ConversationModel>(s); });
}

QCoro::Task<> MessageService::updateCustomRequest(QString conversationId, QString messageId, QString status,
                                                  RequestTerms terms) const {
    Firestore* db = m_db;
    // Refused before any network call: an empty id names no document, and a slash would lead the
    // path elsewhere.
    if (messageId.isEmpty() || messageId.contains(u'/')) throw refused(QStringLiteral("not a message id"));
    QCoro::Task<> checking = requireOwnConversation(db, auth::Auth::instance().currentUser(), conversationId);
    co_await checking;
    Map data{{QStringLiteral("customRequestStatus"), status}};
    // Terms not given are left out of the map, so the update keeps the values already stored for
    // them.
    if (terms.proposedPrice) data[QStringLiteral("proposedPrice")] = *terms.proposedPrice;
    if (terms.proposedDuration) data[QStringLiteral("proposedDuration")] = *terms.proposedDuration;
    if (terms.proposedServiceName) data[QStringLiteral("proposedServiceName")] = *terms.proposedServiceName;
    QCoro::Task<> updating =
        db->collection(kConversations).doc(conversationId).collection(kMessages).doc(messageId).update(data);
    co_await updating;
}

QCoro::Task<> MessageService::approveCustomRequest(QString salonId, QString conversationId, QString messageId,
                                                   ApprovedService service) const {
    Firestore* db = m_db;
    const std::optional<auth::User> user = auth::Auth::instance().currentUser();
    if (!user) throw async::CloudError(QStringLiteral("unauthenticated"), QStringLiteral("MessageService: not signed in"));
    // The salon written to is the one the caller names (the signed-in owner's), never one read
    // out of the conversation id: the id must merely end with it.
    const std::optional<QString> clientPart = clientPartOf(conversationId, salonId);
    if (!clientPart) throw refused(QStringLiteral("the conversation is not one of the salon's"));
    if (messageId.isEmpty() || messageId.contains(u'/')) throw refused(QStringLiteral("not a message id"));
    const QString uid = user->uid;
    const QString fallbackClient = *clientPart;

    // The captures are copies, as the service may be gone while this runs. It may also run more
    // than once, when a document it read changes meanwhile, so every attempt reads again and
    // builds its list from scratch. The named local keeps the captures alive until the wait below
    // ends.
    std::function<QCoro::Task<>(firestore::Transaction&)> approve =
        [db, uid, salonId, conversationId, messageId, service, fallbackClient](firestore::Transaction& tx) -> QCoro::Task<> {
        const auto salonRef = db->collection(QStringLiteral("salons")).doc(salonId);
        const auto conversationRef = db->collection(kConversations).doc(conversationId);
        const auto messageRef = conversationRef.collection(kMessages).doc(messageId);
        // Both reads come before the writes, as Firestore transactions require.
        QCoro::Task<firestore::DocumentSnapshot> readingSalon = tx.get(salonRef);
        const firestore::DocumentSnapshot salon = co_await readingSalon;
        if (!salon.exists()) throw refused(QStringLiteral("the salon does not exist"));
        const FieldReader salonReader(salon.data(), QStringLiteral("salon"));
        // Checked on the salon read in this transaction, so a change of owner before the commit
        // cannot slip past.
        if (salonReader.text(QStringLiteral("ownerId")) != uid) throw refused(QStringLiteral("the salon is not the user's"));
        QCoro::Task<firestore::DocumentSnapshot> readingConversation = tx.get(conversationRef);
        const firestore::DocumentSnapshot conversation = co_await readingConversation;
        QString clientId;
        if (conversation.exists())
            clientId = FieldReader(conversation.data(), QStringLiteral("conversation")).text(QStringLiteral("clientId"));
        // A missing conversation or an empty clientId falls back to the id's client part: "u7_s1"
        // with salon "s1" gives "u7".
        if (clientId.isEmpty()) clientId = fallbackClient;

        // The new service lists this one client in visibleTo. The image and the assigned member
        // are added only when given, so their keys are otherwise absent.
        Map added{{QStringLiteral("name"), service.name},
                  {QStringLiteral("category"), ServiceEntry::kCustomCategory},
                  {QStringLiteral("price"), service.price},
                  {QStringLiteral("duration"), service.durationMinutes},
                  {QStringLiteral("description"), QString()},
                  {QStringLiteral("visibleTo"), firestore::Array{firestore::Value(clientId)}}};
        if (service.imageUrl) added[QStringLiteral("imageUrl")] = *service.imageUrl;
        if (service.memberName)
            added[QStringLiteral("assignedMembers")] = firestore::Array{firestore::Value(*service.memberName)};
        // The list is written back whole, with the existing services first, in their order, and
        // the new one last. Since it was read in this transaction, a service added meanwhile by
        // someone else causes another attempt instead of being overwritten.
        firestore::Array services;
        for (const Map& existing : salonReader.mapList(QStringLiteral("services"))) services.emplace_back(existing);
        services.emplace_back(std::move(added));

        // Price, duration and name go to the salon and the message from the same values, so the
        // approved terms match the service created.
        tx.update(salonRef, Map{{QStringLiteral("services"), std::move(services)}});
        // Fails the whole transaction when the message does not exist.
        tx.update(messageRef, Map{{QStringLiteral("customRequestStatus"), QString(CustomRequestStatus::approved)},
                                  {QStringLiteral("proposedPrice"), service.price},
                                  {QStringLiteral("proposedDuration"), service.durationMinutes},
                                  {QStringLiteral("proposedServiceName"), service.name}});
    };
    QCoro::Task<> running = db->runTransaction(approve);
    co_await running;
}
