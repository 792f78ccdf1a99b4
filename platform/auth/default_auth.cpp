#include "platform/auth/default_auth.h"

#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/keychain_credential_store.h"
#include "platform/cloudapp/cloud_app.h"

namespace auth {

std::unique_ptr<Auth> makeDefaultAuth() {
    const cloudapp::CloudOptions& options = cloudapp::CloudApp::instance().options();
    // The default app exists only with the embedded backend (see CloudApp::initializeApp).
    auto backend = std::make_shared<EmbeddedIdentityBackend>(firestore::Firestore::instance());
    auto store = std::make_shared<KeychainCredentialStore>(options.bundleId);
    return std::make_unique<Auth>(std::move(backend), std::move(store),
                                  options.projectId + QStringLiteral(":session"));
}

}  // namespace auth
