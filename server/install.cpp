#include "server/install.h"

#include "platform/auth/auth.h"
#include "platform/cloudapp/outbox.h"
#include "platform/functions/embedded_backend.h"
#include "server/handlers.h"

namespace server {

void installEmbedded() {
    functions::EmbeddedBackend& backend = functions::EmbeddedBackend::shared();
    firestore::Firestore db = firestore::Firestore::instance();
    registerHandlers(backend, db, [db](QString to, QString kind, QString text) {
        return cloudapp::Outbox::deliver(db, std::move(to), std::move(kind), std::move(text));
    });
    backend.setCaller([] {
        const std::optional<auth::User> user = auth::Auth::instance().currentUser();
        return functions::CallContext{user ? std::optional<QString>(user->uid) : std::nullopt};
    });
}

}  // namespace server
