/*
 * Forwards a call by name to a backend and limits how long the caller waits. The process-wide
 * client is the installed one if set, otherwise a default whose backend is chosen once, from the
 * app's options at its first use. An app meant for the cloud must therefore be set up before that
 * first use.
 */
#include "platform/functions/functions.h"

#include "platform/async/timeout.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/https_backend.h"
#include "platform/http/client.h"

namespace functions {

namespace {
// Not owned: whoever installs a client must reset this before destroying it.
Functions* installed = nullptr;

// The embedded handlers, or the cloud's functions when the default app is set up for the cloud.
Backend& defaultBackend() {
    if (!cloudapp::CloudApp::defaultAppExists() ||
        cloudapp::CloudApp::instance().options().backend != cloudapp::Backend::Cloud)
        return EmbeddedBackend::shared();
    const cloudapp::CloudOptions& options = cloudapp::CloudApp::instance().options();
    HttpsFunctionsOptions https;
    https.projectId = options.projectId;
    https.domain = options.functionsDomain;
    https.emulatorHost = options.functionsEmulatorHost;
    https.timeout = Functions::defaultTimeout;
    // Static because the client keeps only a reference to its backend.
    static HttpsBackend cloud(https, http::Client::instance(), auth::currentIdToken);
    return cloud;
}
}  // namespace

Functions::Functions(Backend& backend, QString region, async::Clock::Duration timeout)
    : m_backend(backend), m_region(std::move(region)), m_timeout(timeout) {}

QCoro::Task<firestore::Map> Functions::call(QString name, firestore::Map data) {
    // This limit spans the backend's whole work, including fetching an ID token, not just the HTTP
    // request.
    QCoro::Task<firestore::Map> invoking =
        async::withTimeout(m_backend.invoke(m_region, std::move(name), std::move(data)), m_timeout);
    firestore::Map answer = co_await std::move(invoking);
    co_return answer;
}

Functions& Functions::instance() {
    if (installed) return *installed;
    static Functions defaultClient(defaultBackend());
    return defaultClient;
}

void Functions::setInstance(Functions* functions) { installed = functions; }

}  // namespace functions
