/*
 * Branches on the chosen backend: the embedded one installs the server side over an outbox in the
 * data folder and returns, while any other goes on to tie a SignedInToken to the remote database
 * backend and the identity client.
 */
#include "app/core/services/backend_services.h"

#include "platform/auth/auth.h"
#include "platform/cloudapp/cloud_options.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/remote/remote_backend.h"
#include "platform/firestore/remote/signed_in_token.h"
#include "server/install.h"

#include <QCoreApplication>
#include <memory>

void startBackendServices(const cloudapp::CloudOptions& options) {
    if (options.backend == cloudapp::Backend::Embedded) {
        server::installEmbedded(cloudapp::Outbox::inDataFolder(options.dataDir));
        return;
    }
    auto* remote = dynamic_cast<firestore::remote::RemoteBackend*>(
        firestore::Firestore::instance().backend().get());
    // A database backend of another kind gets no token from here.
    if (!remote) return;
    // Follows the user until the application quits, while the client it feeds still exists.
    static std::unique_ptr<firestore::remote::SignedInToken> token;
    token = std::make_unique<firestore::remote::SignedInToken>(*remote, auth::Auth::instance());
    // A second call replaces the token and connects once more; resetting an already empty pointer
    // then does nothing.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { token.reset(); });
}
