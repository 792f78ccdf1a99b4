/*
 * Awaits the callable function and drops the map it returns, so only failures reach the caller.
 */
#include "app/core/services/ai_promo_sync.h"

#include "platform/functions/functions.h"

QCoro::Task<> syncAiPromosNow() {
    QCoro::Task<firestore::Map> calling = functions::Functions::instance().call(QStringLiteral("syncAiPromosNow"));
    co_await std::move(calling);
}
