/*
 * Refuses callers who are not signed in or own no salon, then answers with a fixed French notice
 * and `synced` set to false.
 */
#include "server/ai_promos.h"

#include "server/caller.h"

namespace server {

QCoro::Task<firestore::Map> syncAiPromosNow(firestore::Firestore db, firestore::Map, functions::CallContext context) {
    auto ownedSalonTask = ownedSalon(db, requireUid(context));
    // Awaited only for its failures; the salon itself is not used.
    co_await std::move(ownedSalonTask);
    co_return firestore::Map{
        {QStringLiteral("synced"), false},
        {QStringLiteral("message"),
         QStringLiteral("Les promotions automatiques sont générées par le service en ligne ; "
                        "rien n'est synchronisé en mode embarqué.")},
    };
}

}  // namespace server
