#pragma once

#include "platform/channel/registry.h"

namespace channel {

// The application's end of a named channel to its host. Every call completes asynchronously
// with the handler's answer, or fails with the handler's error; a channel or method that the host
// does not answer fails with notImplemented() (code "unimplemented") and changes nothing.
class MethodChannel {
public:
    explicit MethodChannel(QString name, Registry& registry = Registry::instance())
        : m_name(std::move(name)), m_registry(registry) {}

    const QString& name() const { return m_name; }
    // The task holds copies of what it needs, so it may outlive this channel object.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const {
        return m_registry.send(m_name, MethodCall{std::move(method), std::move(arguments)});
    }

private:
    QString m_name;
    Registry& m_registry;
};

}  // namespace channel
