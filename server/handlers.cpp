/*
 * Binds each callable function name to the code that serves it. The two objects with methods are
 * held by shared pointers captured in the lambdas, so they live until the last of their handlers
 * is dropped.
 */
#include "server/handlers.h"

#include "server/ai_promos.h"
#include "server/connect_account.h"

#include <memory>

namespace server {

using firestore::Map;
using functions::CallContext;

void registerHandlers(functions::EmbeddedBackend& backend, firestore::Firestore db, Deliver deliver) {
    // Both code handlers must share this one object: verify looks for the pending codes that
    // request stored in it.
    auto otp = std::make_shared<WhatsappOtp>(db, std::move(deliver));
    auto connect = std::make_shared<ConnectAccount>(db);

    // The lambda returns the task without awaiting it. The running coroutine holds only a plain
    // `this`, so the registration has to outlive the calls in progress.
    backend.registerHandler(QStringLiteral("requestWhatsappOtp"),
                            [otp](const Map& data, const CallContext& c) { return otp->request(data, c); });
    backend.registerHandler(QStringLiteral("verifyWhatsappOtp"),
                            [otp](const Map& data, const CallContext& c) { return otp->verify(data, c); });
    backend.registerHandler(QStringLiteral("getConnectAccountStatus"),
                            [connect](const Map& data, const CallContext& c) { return connect->status(data, c); });
    backend.registerHandler(QStringLiteral("createConnectOnboardingLink"),
                            [connect](const Map& data, const CallContext& c) { return connect->onboardingLink(data, c); });
    backend.registerHandler(QStringLiteral("syncAiPromosNow"),
                            [db](const Map& data, const CallContext& c) { return syncAiPromosNow(db, data, c); });
}

}  // namespace server
