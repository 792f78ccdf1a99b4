/*
 * Creates the default cloud app and its document database together, once per process. The backend
 * option decides whether the database talks to a remote endpoint or opens a folder on this
 * machine. Both objects are kept in process-wide pointers, and the app's pointer is set last, so
 * it is what tells a finished start-up from one that failed.
 */
#include "platform/cloudapp/cloud_app.h"

#include "platform/async/cloud_error.h"
#include "platform/cloudapp/private_files.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/remote/remote_backend.h"

#include <QDir>
#include <memory>

using namespace Qt::StringLiterals;

namespace cloudapp {

namespace {

// Both live as long as the process: clients handed out by instance() must never dangle.
CloudApp* g_app = nullptr;
firestore::Firestore* g_store = nullptr;

// The cloud database as the settings name it; an emulator host replaces the endpoint.
firestore::remote::RemoteOptions remoteOptions(const CloudOptions& o) {
    firestore::remote::RemoteOptions r;
    r.projectId = o.projectId;
    r.apiKey = o.apiKey;
    // With the emulator host "localhost:8080" the endpoint becomes that address and plaintext is
    // true; with an empty one the configured endpoint is used and plaintext is false.
    r.endpoint = o.firestoreEmulatorHost.isEmpty() ? o.firestoreEndpoint : o.firestoreEmulatorHost;
    r.plaintext = !o.firestoreEmulatorHost.isEmpty();
    return r;
}

}  // namespace

CloudApp& CloudApp::initializeApp(const CloudOptions& options) {
    if (g_app) {
        // The comparison covers every option, the data folder included, so the same project with
        // another folder counts as a different app.
        if (g_app->options() == options) return *g_app;
        throw async::CloudError(u"duplicate-app"_s,
                                u"the default app exists with other options"_s);
    }
    if (options.backend == Backend::Cloud) {
        g_store = new firestore::Firestore(std::make_shared<firestore::remote::RemoteBackend>(remoteOptions(options)));
        firestore::Firestore::setInstance(g_store);
        g_app = new CloudApp(options);
        return *g_app;
    }
    // This must come before the store is opened, because the store's folder lies inside the data
    // folder. If either step throws, g_app is still null and a later call starts afresh.
    usePrivateFolder(options.dataDir);
    g_store = firestore::Firestore::openEmbedded(options.embeddedStoreFolder())
                  .release();
    firestore::Firestore::setInstance(g_store);
    g_app = new CloudApp(options);
    return *g_app;
}

bool CloudApp::defaultAppExists() { return g_app != nullptr; }

CloudApp& CloudApp::instance() {
    if (!g_app)
        throw async::CloudError(u"no-app"_s,
                                u"the default cloud app has not been initialised"_s);
    return *g_app;
}

}  // namespace cloudapp
