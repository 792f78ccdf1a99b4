/*
 * Runs a callable function as a handler inside this process, looked up by name, and filters what
 * its failures tell the caller. registerHandler and invoke share one unlocked table, so they must
 * be used from the same thread.
 */
#include "platform/functions/embedded_backend.h"

#include "platform/async/cloud_error.h"

#include <set>

namespace functions {

namespace {

// The codes a callable function may answer with; anything else is an internal failure.
bool isCallableCode(const QString& code) {
    static const std::set<QString> codes = {
        "cancelled",         "unknown",          "invalid-argument", "deadline-exceeded",
        "not-found",         "already-exists",   "permission-denied", "resource-exhausted",
        "failed-precondition", "aborted",        "out-of-range",     "unimplemented",
        "internal",          "unavailable",      "data-loss",        "unauthenticated",
    };
    return codes.count(code) > 0;
}

async::CloudError internalError() { return async::CloudError(QStringLiteral("internal"), QStringLiteral("INTERNAL")); }

}  // namespace

EmbeddedBackend::EmbeddedBackend(QString region) : m_region(std::move(region)) {}

// Registering a name again replaces the earlier handler.
void EmbeddedBackend::registerHandler(const QString& name, Handler handler) {
    m_handlers[name] = std::move(handler);
}

QCoro::Task<firestore::Map> EmbeddedBackend::invoke(QString region, QString name, firestore::Map data) {
    auto it = m_handlers.find(name);
    if (region != m_region || it == m_handlers.end())
        throw async::CloudError(QStringLiteral("not-found"),
                                QStringLiteral("no function \"%1\" in region %2").arg(name, region));
    // The caller is determined once, before the handler starts, so a sign-in or sign-out while the
    // handler is suspended does not change its context.
    const CallContext context = m_caller ? m_caller() : CallContext{};
    // A copy: the handler may outlive a later registration under the same name.
    const Handler handler = it->second;
    try {
        // The handler takes data and context by reference and may suspend; both live in this
        // coroutine's frame, which lasts until the await below is over.
        QCoro::Task<firestore::Map> handling = handler(data, context);
        firestore::Map answer = co_await std::move(handling);
        co_return answer;
    } catch (const async::CloudError& e) {
        if (!isCallableCode(e.code())) throw internalError();
        throw;
    } catch (...) {
        throw internalError();
    }
}

EmbeddedBackend& EmbeddedBackend::shared() {
    // Built on first use for the default region, so a client of another region gets "not-found"
    // from it.
    static EmbeddedBackend backend;
    return backend;
}

}  // namespace functions
