#include "tools/corvane-admin/create_owner.h"

#include "app/core/models/salon_model.h"
#include "platform/async/clock.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/firestore/transaction.h"
#include "tools/corvane-admin/password_input.h"

namespace admin {

namespace {

// Built outside the coroutine: GCC 12 mishandles braced initializer lists inside coroutines.
firestore::Map userDocument(const QString& email, const QString& fullName, const QDateTime& now) {
    return {{"email", email},
            {"fullName", fullName},
            {"phone", ""},
            {"city", ""},
            {"userType", "owner"},
            {"createdAt", firestore::Timestamp::fromDateTime(now)}};
}

firestore::Map emptySalon(const QString& uid, const QDateTime& now) {
    SalonModel::Fields f;
    f.ownerId = uid;
    f.name = QStringLiteral("Mon salon");
    f.createdAt = RecordTime(now);
    return SalonModel(f).toMap();
}

}  // namespace

QCoro::Task<CreatedOwner> createOwner(Context ctx, OwnerRequest request) {
    const bool generated = !request.password;
    const QString password = generated ? generatedPassword() : *request.password;
    const QDateTime now = async::Clock::instance().now();
    const firestore::Firestore db = ctx.db;
    CreatedOwner created;
    created.salonId = db.collection("salons").doc().id();
    const firestore::Map userDoc = userDocument(request.email, request.fullName, now);
    // The account, its user document and its salon in one commit: an account without them would
    // sign in to a screen that waits for ever.
    const auth::EmbeddedIdentityBackend::AlongsideAccount documents =
        [db, created, userDoc, now](firestore::Transaction& tx, const QString& uid) {
            tx.set(db.collection("users").doc(uid), userDoc);
            tx.set(db.collection("salons").doc(created.salonId), emptySalon(uid, now));
        };
    auth::EmbeddedIdentityBackend identity(ctx.db);
    auto createAccountTask = identity.createAccount(request.email, password, documents);
    const auth::User user = co_await std::move(createAccountTask);
    created.uid = user.uid;

    ctx.out << "Owner created: " << request.email << " (user " << user.uid << ", salon "
            << created.salonId << ")\n";
    // The one place a password is ever shown: the fresh one, to the person who asked for it,
    // once it is stored.
    if (generated) ctx.out << "Password (shown only now): " << password << "\n";
    ctx.out.flush();
    co_return created;
}

}  // namespace admin
