#pragma once

#include "platform/async/clock.h"
#include "platform/firestore/value.h"
#include "platform/functions/backend.h"

#include <chrono>
#include <memory>

namespace functions {

// The callable-functions client: call(name, data) -> result map, in one region, with a time-out
// measured by the application's clock. Failures are async::CloudError with the function's code
// and message, or "deadline-exceeded" when the time-out ran out first.
class Functions {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};

    explicit Functions(Backend& backend, QString region = QStringLiteral("us-central1"),
                       async::Clock::Duration timeout = defaultTimeout);

    QCoro::Task<firestore::Map> call(QString name, firestore::Map data = {});

    const QString& region() const { return m_region; }
    async::Clock::Duration timeout() const { return m_timeout; }

    // The default app's client (over EmbeddedBackend::shared()) unless a test installed another.
    static Functions& instance();
    static void setInstance(Functions* functions);  // nullptr restores the default

private:
    Backend& m_backend;
    QString m_region;
    async::Clock::Duration m_timeout;
};

}  // namespace functions
