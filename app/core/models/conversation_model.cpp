/*
 * Reads a stored conversation into its fields, after type checks on the keys it does not keep, so
 * a malformed one throws before a model is built.
 */
#include "app/core/models/conversation_model.h"

#include "app/core/models/field_reader.h"

ConversationModel ConversationModel::fromFirestore(const QString& id, const firestore::Map& data) {
    const FieldReader r(data, QStringLiteral("ConversationModel"));
    // An absent or null key passes; a present value of another type throws.
    for (const char* key : {"clientId", "salonId", "salonName", "ownerId"}) r.text(key);
    r.integer("unreadByClient", 0);
    r.optionalLocalTime("createdAt");
    return ConversationModel(Fields{
        .id = id,
        .clientName = r.text("clientName"),
        .lastMessage = r.text("lastMessage"),
        .lastMessageAt = r.localTime("lastMessageAt"),
        .unreadByOwner = r.integer("unreadByOwner", 0),
    });
}
