/*
 * Answers the payment account calls from stored data alone. Both methods first look up the
 * caller's salon, so a missing sign-in or salon is reported before anything about payments. They
 * share one French message, which the first returns as information and the second throws.
 */
#include "server/connect_account.h"

#include "platform/async/cloud_error.h"
#include "server/caller.h"

namespace server {

const QString ConnectAccount::unavailableMessage =
    QStringLiteral("Les paiements en ligne ne sont pas disponibles en mode embarqué.");

QCoro::Task<firestore::Map> ConnectAccount::status(firestore::Map, functions::CallContext context) {
    auto ownedSalonTask = ownedSalon(m_db, requireUid(context));
    const firestore::DocumentSnapshot salon = co_await std::move(ownedSalonTask);
    const firestore::Value stored = salon.get(QStringLiteral("stripeConnect"));
    // A missing or wrongly typed field becomes an empty map, so the caller can rely on getting a
    // map.
    co_return firestore::Map{
        {QStringLiteral("stripeConnect"), stored.isMap() ? stored : firestore::Value(firestore::Map{})},
        {QStringLiteral("message"), unavailableMessage + QStringLiteral(" L'état du compte reste celui qui est enregistré.")},
    };
}

QCoro::Task<firestore::Map> ConnectAccount::onboardingLink(firestore::Map, functions::CallContext context) {
    auto ownedSalonTask = ownedSalon(m_db, requireUid(context));
    co_await std::move(ownedSalonTask);
    // The co_await above makes this a coroutine, so the failure reaches the caller through the
    // awaited task.
    throw async::CloudError(QStringLiteral("failed-precondition"), unavailableMessage);
}

}  // namespace server
