#include "app/core/models/user_model.h"

#include "app/core/models/field_reader.h"

using firestore::Map;
using firestore::Value;

UserModel UserModel::fromFirestore(const firestore::DocumentSnapshot& doc) {
    return fromMap(doc.id(), doc.data(), CreatedAt::Required);
}

UserModel UserModel::fromMap(const QString& id, const Map& data, CreatedAt createdAt) {
    const FieldReader r(data, QStringLiteral("UserModel"));
    // Keys that other clients of the service write: not kept here, but a wrongly typed one means
    // the document is not what this record expects, and the whole record fails.
    r.optionalText(QStringLiteral("profileImageUrl"));
    r.textList(QStringLiteral("favorites"));
    r.optionalText(QStringLiteral("fcmToken"));
    r.boolean(QStringLiteral("hasClaimedOffer"), false);
    r.boolean(QStringLiteral("promoCodeUsed"), false);
    r.boolean(QStringLiteral("notificationsEnabled"), true);
    r.optionalText(QStringLiteral("pinHash"));
    if (createdAt == CreatedAt::Required) r.requiredLocalTime(QStringLiteral("createdAt"));

    // Only the exact text "owner" makes an owner; anything else, of any type, is a client.
    const Value* type = r.value(QStringLiteral("userType"));
    const bool owner = type && type->isString() && type->toString() == QLatin1String("owner");
    return UserModel(Fields{
        .id = id,
        .email = r.text(QStringLiteral("email")),
        .fullName = r.text(QStringLiteral("fullName")),
        .phone = r.text(QStringLiteral("phone")),
        .city = r.text(QStringLiteral("city")),
        .userType = owner ? UserType::owner : UserType::client,
    });
}
