#pragma once

#include "platform/async/cloud_error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <qcoro/qcorotask.h>

namespace channel {

// One call on a channel: the method's name and its arguments.
struct MethodCall {
    QString method;
    QVariant arguments;
};

// Answers the calls of one channel. A handler that does not know the method throws
// notImplemented(), exactly as a channel without any handler does.
using Handler = std::function<QCoro::Task<QVariant>(const MethodCall&)>;

// The failure code of a call that no handler answers.
inline const QString unimplementedCode = QStringLiteral("unimplemented");
async::CloudError notImplemented(const QString& channelName, const QString& method);

// The host's side of the named channels: it registers a handler per channel name, and every
// call that the application sends on a channel goes to that handler.
class Registry {
public:
    // The registry that the application's channels use: the one the host installed, or an
    // empty one of the process when no host is present (tests).
    static Registry& instance();
    static void setInstance(Registry* registry);  // nullptr restores the process's own

    // Registers handler for the channel, replacing any earlier one; an empty handler removes it.
    void setMethodCallHandler(const QString& channelName, Handler handler);
    bool hasHandler(const QString& channelName) const { return m_handlers.contains(channelName); }

    // Delivers call to the channel's handler; fails with notImplemented() without one.
    QCoro::Task<QVariant> send(QString channelName, MethodCall call) const;

private:
    QHash<QString, Handler> m_handlers;
};

}  // namespace channel
