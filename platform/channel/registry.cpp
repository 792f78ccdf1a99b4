/*
 * Routes a call to the handler filed under its channel name and passes on the handler's answer or
 * error. A MethodChannel binds its registry when it is built, so the host's registry must be
 * installed before the channels that should use it.
 */
#include "platform/channel/registry.h"

namespace channel {

namespace {
Registry* installedRegistry = nullptr;
}

async::CloudError notImplemented(const QString& channelName, const QString& method) {
    return async::CloudError(unimplementedCode, QStringLiteral("No implementation found for method %1 on channel %2")
                                                    .arg(method, channelName));
}

Registry& Registry::instance() {
    static Registry own;
    return installedRegistry ? *installedRegistry : own;
}

// Keeps the bare pointer without owning it: the registry must outlive its installation and the
// channels bound to it.
void Registry::setInstance(Registry* registry) { installedRegistry = registry; }

void Registry::setMethodCallHandler(const QString& channelName, Handler handler) {
    if (handler)
        m_handlers.insert(channelName, std::move(handler));
    else
        m_handlers.remove(channelName);
}

QCoro::Task<QVariant> Registry::send(QString channelName, MethodCall call) const {
    // A copy, so that a handler replaced or removed while the call runs still completes it.
    const Handler handler = m_handlers.value(channelName);
    if (!handler) throw notImplemented(channelName, call.method);
    // The handler takes call by reference; it lives in this coroutine's frame, so it stays valid
    // until the answer arrives.
    QCoro::Task<QVariant> handling = handler(call);
    QVariant answer = co_await std::move(handling);
    co_return answer;
}

}  // namespace channel
