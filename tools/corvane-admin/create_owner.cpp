#include "tools/corvane-admin/create_owner.h"

#include "app/core/models/salon_model.h"
#include "platform/async/clock.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/tokens.h"

namespace admin {

namespace {

constexpr int kGeneratedPasswordLength = 16;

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
    const QString password =
        generated ? auth::randomToken().left(kGeneratedPasswordLength) : *request.password;

    auth::EmbeddedIdentityBackend identity(ctx.db);
    const auth::User user = co_await identity.createAccount(request.email, password);
    const QDateTime now = async::Clock::instance().now();

    CreatedOwner created{user.uid, ctx.db.collection("salons").doc().id()};
    firestore::WriteBatch batch = ctx.db.batch();
    batch.set(ctx.db.collection("users").doc(user.uid), userDocument(request.email, request.fullName, now));
    batch.set(ctx.db.collection("salons").doc(created.salonId), emptySalon(user.uid, now));
    co_await batch.commit();

    ctx.out << "Owner created: " << request.email << " (user " << user.uid << ", salon "
            << created.salonId << ")\n";
    // The one place a password is ever shown: the fresh one, to the person who asked for it.
    if (generated) ctx.out << "Password (shown only now): " << password << "\n";
    ctx.out.flush();
    co_return created;
}

}  // namespace admin
