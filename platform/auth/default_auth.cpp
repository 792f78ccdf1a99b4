/*
 * Turns the cloud app's options into a working identity client. makeDefaultAuth reads the options
 * of the running app, picks the REST or the embedded backend, and joins it with a credential store
 * and a session key. restIdentityOptions supplies the addresses for the REST case only, so
 * emulator settings have no effect on the embedded backend.
 */
#include "platform/auth/default_auth.h"

#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/keychain_credential_store.h"
#include "platform/auth/rest_identity_backend.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/cloudapp/outbox.h"
#include "platform/http/client.h"
#include "platform/http/origin.h"

namespace auth {

RestIdentityOptions restIdentityOptions(const cloudapp::CloudOptions& options) {
    RestIdentityOptions rest;
    rest.apiKey = options.apiKey;
    rest.identityBase = QUrl(options.identityHost);
    rest.secureTokenBase = QUrl(options.secureTokenHost);
    // The emulator serves both front ends under its own origin, each under its host's name.
    if (!options.authEmulatorHost.isEmpty()) {
        const QString origin = http::emulatorOrigin(options.authEmulatorHost).toString();
        rest.identityBase = QUrl(origin + QStringLiteral("/identitytoolkit.googleapis.com"));
        rest.secureTokenBase = QUrl(origin + QStringLiteral("/securetoken.googleapis.com"));
    }
    return rest;
}

std::unique_ptr<Auth> makeDefaultAuth() {
    const cloudapp::CloudOptions& options = cloudapp::CloudApp::instance().options();
    std::shared_ptr<IdentityBackend> backend;
    // Any value other than Cloud selects the embedded service, which needs the Firestore instance
    // and an outbox under dataDir.
    if (options.backend == cloudapp::Backend::Cloud)
        backend = std::make_shared<RestIdentityBackend>(restIdentityOptions(options), http::Client::instance());
    else
        backend = std::make_shared<EmbeddedIdentityBackend>(
            firestore::Firestore::instance(), cloudapp::Outbox::inDataFolder(options.dataDir).deliverer());
    auto store = std::make_shared<KeychainCredentialStore>(options.bundleId);
    // A project "demo" gives the key "demo:session", which keeps the sessions of different
    // projects apart.
    return std::make_unique<Auth>(std::move(backend), std::move(store),
                                  options.projectId + QStringLiteral(":session"));
}

}  // namespace auth
