#include "platform/functions/functions.h"

#include "platform/async/timeout.h"
#include "platform/functions/embedded_backend.h"

namespace functions {

namespace {
Functions* installed = nullptr;
}

Functions::Functions(Backend& backend, QString region, async::Clock::Duration timeout)
    : m_backend(backend), m_region(std::move(region)), m_timeout(timeout) {}

QCoro::Task<firestore::Map> Functions::call(QString name, firestore::Map data) {
    co_return co_await async::withTimeout(m_backend.invoke(m_region, std::move(name), std::move(data)), m_timeout);
}

Functions& Functions::instance() {
    if (installed) return *installed;
    static Functions defaultClient(EmbeddedBackend::shared());
    return defaultClient;
}

void Functions::setInstance(Functions* functions) { installed = functions; }

}  // namespace functions
