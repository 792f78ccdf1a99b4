/*
 * Checks the caller and the call data before a handler does its work. Each check throws a
 * CloudError on failure, so a handler that goes on past it needs no error branch of its own. Both
 * salon checks take the uid that requireUid yields: one finds a salon by its owner, the other
 * tests a salon the caller named.
 */
#include "server/caller.h"

#include "platform/async/cloud_error.h"

namespace server {

using async::CloudError;

QString requireUid(const functions::CallContext& context) {
    if (!context.uid || context.uid->isEmpty())
        throw CloudError(QStringLiteral("unauthenticated"), QStringLiteral("Connexion requise."));
    return *context.uid;
}

QString textArgument(const firestore::Map& data, const QString& key) {
    auto it = data.find(key);
    // An empty text passes here; its content is for the caller to check, as requireSalonOwner
    // does.
    if (it == data.end() || !it->second.isString())
        throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("Paramètre manquant : ") + key);
    return it->second.toString();
}

QCoro::Task<firestore::DocumentSnapshot> ownedSalon(firestore::Firestore db, QString uid) {
    auto finding = db.collection(QStringLiteral("salons"))
                       .where(QStringLiteral("ownerId"), firestore::Op::Equal, uid)
                       .limit(1)
                       .get();
    const firestore::QuerySnapshot found = co_await std::move(finding);
    if (found.empty())
        throw CloudError(QStringLiteral("not-found"), QStringLiteral("Aucun salon pour ce compte."));
    co_return found.docs().front();
}

QCoro::Task<> requireSalonOwner(firestore::Firestore db, QString uid, QString salonId) {
    // A slash would change the depth of the path: "a/b/c" would give "salons/a/b/c", a document of
    // a subcollection.
    const bool wellFormed = !salonId.isEmpty() && !salonId.contains(QLatin1Char('/')) &&
                            salonId != QLatin1String(".") && salonId != QLatin1String("..");
    if (!wellFormed)
        throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("Salon invalide."));
    auto reading = db.doc(QStringLiteral("salons/") + salonId).get();
    const firestore::DocumentSnapshot salon = co_await std::move(reading);
    const firestore::Value owner = salon.get(QStringLiteral("ownerId"));
    // A missing salon and another owner's salon fail alike, so the answer does not tell which ids
    // exist.
    if (!salon.exists() || !owner.isString() || owner.toString() != uid)
        throw CloudError(QStringLiteral("permission-denied"), QStringLiteral("Ce salon n'appartient pas à ce compte."));
}

}  // namespace server
