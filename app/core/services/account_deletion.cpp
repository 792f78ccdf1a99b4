// The deletion of the signed-in owner's account with the owner's data.

#include "app/core/services/auth_service.h"
#include "app/core/services/batched_deletion.h"
#include "platform/async/clock.h"
#include "platform/storage/storage.h"

#include <stdexcept>

using firestore::DocumentReference;
using firestore::Firestore;
using firestore::Op;
using firestore::QuerySnapshot;

namespace {

// The identity service deletes an account only within this time of its sign-in.
constexpr qint64 kRecentSignInSecs = 5 * 60;
// Part of that window is kept for the deletion itself, so that a deletion that starts near the
// end of it is refused before anything is deleted instead of failing at its last step.
constexpr qint64 kDeletionAllowanceSecs = 60;

bool signedInRecently(const auth::User& user) {
    if (!user.lastSignInTime.isValid()) return false;
    const qint64 age = user.lastSignInTime.secsTo(async::Clock::instance().now());
    return age <= kRecentSignInSecs - kDeletionAllowanceSecs;
}

// The owner's salon (the first one only) with the collections that depend on it.
QCoro::Task<> deleteSalonOf(Firestore* db, QString uid) {
    QCoro::Task<QuerySnapshot> findingSalon =
        db->collection(QStringLiteral("salons")).where(QStringLiteral("ownerId"), Op::Equal, uid).limit(1).get();
    const QuerySnapshot salons = co_await findingSalon;
    if (salons.empty()) co_return;
    const DocumentReference salon = salons.docs().front().reference();

    QCoro::Task<> deletingTeam = deleteQueryDocs(db, salon.collection(QStringLiteral("teamMembers")));
    co_await deletingTeam;
    for (const char* collection : {"appointments", "promotions", "charges", "reviews", "waitlist", "inventory"}) {
        QCoro::Task<> deleting = deleteQueryDocs(
            db, db->collection(QString::fromLatin1(collection)).where(QStringLiteral("salonId"), Op::Equal, salon.id()));
        co_await deleting;
    }
    QCoro::Task<> deletingSalon = salon.remove();
    co_await deletingSalon;
}

// The conversations the owner takes part in, each after its messages.
QCoro::Task<> deleteConversationsOf(Firestore* db, QString uid) {
    QCoro::Task<QuerySnapshot> finding = db->collection(QStringLiteral("conversations"))
                                             .where(QStringLiteral("participants"), Op::ArrayContains, uid)
                                             .get();
    const QuerySnapshot conversations = co_await finding;
    for (const auto& conversation : conversations.docs()) {
        QCoro::Task<> deletingMessages =
            deleteQueryDocs(db, conversation.reference().collection(QStringLiteral("messages")));
        co_await deletingMessages;
        QCoro::Task<> deletingConversation = conversation.reference().remove();
        co_await deletingConversation;
    }
}

}  // namespace

QCoro::Task<> AuthService::deleteAccount() const {
    // Everything the steps need is taken now: the service may be gone before they end.
    auth::Auth* identity = m_auth;
    Firestore* db = m_db;
    storage::Storage& files = storage::Storage::instance();

    const std::optional<auth::User> user = identity->currentUser();
    if (!user) throw std::runtime_error("Non connecté");
    // The identity service refuses to delete an account whose sign-in is not recent. Asked only
    // at the end, that refusal would leave the owner's data deleted and the account behind, so it
    // is checked before anything is deleted.
    if (!signedInRecently(*user))
        throw async::CloudError(QStringLiteral("requires-recent-login"),
                                QStringLiteral("requires-recent-login: sign in again before deleting the account"));
    const QString uid = user->uid;

    for (const auto& [collection, key] : {std::pair{"appointments", "clientId"}, std::pair{"notifications", "userId"},
                                          std::pair{"points", "userId"}}) {
        QCoro::Task<> deleting = deleteQueryDocs(
            db, db->collection(QString::fromLatin1(collection)).where(QString::fromLatin1(key), Op::Equal, uid));
        co_await deleting;
    }
    QCoro::Task<> deletingSalon = deleteSalonOf(db, uid);
    co_await deletingSalon;
    QCoro::Task<> deletingConversations = deleteConversationsOf(db, uid);
    co_await deletingConversations;

    try {
        QCoro::Task<> deletingPhoto = files.deleteByPath(QStringLiteral("user_profiles/") + uid + QStringLiteral(".jpg"));
        co_await deletingPhoto;
    } catch (const std::exception&) {
        // No photo, or one that cannot be deleted: the account goes all the same.
    }
    if (user->providerIds.contains(QStringLiteral("phone"))) {
        try {
            QCoro::Task<> unlinking = identity->unlink(QStringLiteral("phone"));
            co_await unlinking;
        } catch (const std::exception&) {
            // The account's deletion removes the phone sign-in as well.
        }
    }

    // The user document goes just before the account. Should the identity service still refuse
    // (a sign-in made elsewhere, a clock that differs), the document is put back, so that the
    // owner can sign in again and repeat the deletion instead of meeting an account without one.
    const DocumentReference userDoc = db->collection(QStringLiteral("users")).doc(uid);
    QCoro::Task<firestore::DocumentSnapshot> readingUser = userDoc.get();
    const firestore::DocumentSnapshot stored = co_await readingUser;
    QCoro::Task<> deletingUser = userDoc.remove();
    co_await deletingUser;
    std::exception_ptr refused;
    try {
        QCoro::Task<> deletingAccount = identity->deleteUser();
        co_await deletingAccount;
    } catch (...) {
        refused = std::current_exception();
    }
    if (!refused) co_return;
    if (stored.exists()) {
        try {
            QCoro::Task<> restoring = userDoc.set(stored.data());
            co_await restoring;
        } catch (const std::exception&) {
            // The refusal is what the caller must hear about.
        }
    }
    std::rethrow_exception(refused);
}
