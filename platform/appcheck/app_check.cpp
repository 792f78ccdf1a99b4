/*
 * Holds the one shared object, whose activation ends in an error.
 */
#include "platform/appcheck/app_check.h"

#include "platform/async/cloud_error.h"

namespace appcheck {

AppCheck& AppCheck::instance() {
    static AppCheck appCheck;
    return appCheck;
}

QCoro::Task<> AppCheck::activate(AppleProvider) {
    throw async::CloudError(QStringLiteral("unsupported"),
                            QStringLiteral("no attestation provider is available on this platform"));
    // Never reached, but it makes this a coroutine: the error surfaces on co_await.
    co_return;
}

}  // namespace appcheck
