#pragma once

#include "platform/functions/backend.h"
#include "platform/functions/call_context.h"

#include <functional>
#include <map>

namespace functions {

using Handler = std::function<QCoro::Task<firestore::Map>(const firestore::Map& data, const CallContext& context)>;

// Functions served inside this process, by handlers that server/ (or a test) registers. It
// answers as the cloud service would: an unknown function, or one of another region, is
// "not-found"; a handler's failure reaches the caller with its code and message when the code is
// one a function may return, and as a bare "internal" otherwise, so that no internal detail
// leaks to the client.
class EmbeddedBackend final : public Backend {
public:
    explicit EmbeddedBackend(QString region = QStringLiteral("us-central1"));

    void registerHandler(const QString& name, Handler handler);
    // Tells who is calling; until set, every call is anonymous.
    void setCaller(std::function<CallContext()> caller) { m_caller = std::move(caller); }

    QCoro::Task<firestore::Map> invoke(QString region, QString name, firestore::Map data) override;

    // The process-wide backend that the default Functions client uses.
    static EmbeddedBackend& shared();

private:
    QString m_region;
    std::map<QString, Handler> m_handlers;
    std::function<CallContext()> m_caller;
};

}  // namespace functions
