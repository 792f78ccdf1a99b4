/*
 * Connects the in-process backend to the document store, the outbox and the signed-in user.
 */
#include "server/install.h"

#include "platform/auth/auth.h"
#include "platform/cloudapp/outbox.h"
#include "platform/functions/embedded_backend.h"
#include "server/handlers.h"

namespace server {

void installEmbedded(const cloudapp::Outbox& outbox) {
    functions::EmbeddedBackend& backend = functions::EmbeddedBackend::shared();
    registerHandlers(backend, firestore::Firestore::instance(), outbox.deliverer());
    // The user is looked up each time the backend runs this function, so a later sign-in or
    // sign-out is seen. Without a user the uid is empty and requireUid refuses the call.
    backend.setCaller([] {
        const std::optional<auth::User> user = auth::Auth::instance().currentUser();
        return functions::CallContext{user ? std::optional<QString>(user->uid) : std::nullopt};
    });
}

}  // namespace server
