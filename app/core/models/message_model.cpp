/*
 * Builds a message from a stored document, reading each key through a FieldReader that supplies
 * the fallback for an absent one.
 */
#include "app/core/models/message_model.h"

#include "app/core/models/field_reader.h"

MessageModel MessageModel::fromFirestore(const QString& id, const firestore::Map& data) {
    const FieldReader r(data, QStringLiteral("MessageModel"));
    // The results are dropped because the call itself does the type check; removing these lines
    // would let wrongly typed values pass.
    r.boolean("isAutoReply", false);
    r.optionalText("ownerResponse");
    r.optionalText("clientPhone");
    return MessageModel(Fields{
        .id = id,
        .senderId = r.text("senderId"),
        .text = r.text("text"),
        .sentAt = r.localTime("sentAt"),
        .imageUrl = r.optionalText("imageUrl"),
        .type = r.text("type", QString(MessageType::text)),
        .customRequestStatus = r.optionalText("customRequestStatus"),
        .proposedPrice = r.optionalNumber("proposedPrice"),
        .proposedDuration = r.optionalInteger("proposedDuration"),
    });
}
