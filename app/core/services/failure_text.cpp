/*
 * Maps an exception to a translation key through a fixed table of error codes and translates that
 * key; logging is a separate call, so a caller that wants both the sentence and the log line makes
 * both.
 */
#include "app/core/services/failure_text.h"

#include "platform/async/cloud_error.h"

#include <QDebug>
#include <QHash>

namespace failure_text {

QString sentence(const std::exception& error, const char* otherKey) {
    // Built once, on the first call. It holds keys, not translated texts, so each call translates
    // anew.
    static const QHash<QString, const char*> keys{
        {QStringLiteral("unavailable"), i18n::key("failure_connection")},
        {QStringLiteral("network-request-failed"), i18n::key("failure_connection")},
        {QStringLiteral("deadline-exceeded"), i18n::key("failure_timeout")},
        {QStringLiteral("permission-denied"), i18n::key("failure_not_allowed")},
        {QStringLiteral("unauthenticated"), i18n::key("failure_signed_out")},
        {QStringLiteral("not-found"), i18n::key("failure_not_found")},
        {QStringLiteral("resource-exhausted"), i18n::key("failure_too_many")},
        {QStringLiteral("too-many-requests"), i18n::key("failure_too_many")},
        {QStringLiteral("failed-precondition"), i18n::key("failure_not_available")},
    };
    const auto* cloud = dynamic_cast<const async::CloudError*>(&error);
    // Null covers both misses: an exception of another type and a code absent from the table, such
    // as "aborted".
    const char* key = cloud ? keys.value(cloud->code(), nullptr) : nullptr;
    return i18n::tr(key ? key : otherKey);
}

void log(const QString& service, const QString& whatFailed, const std::exception& error) {
    // The three texts are filled in together, so a "%1" inside one of them stays as it is.
    qWarning().noquote() << QStringLiteral("⚠️ %1: %2: %3").arg(service, whatFailed, QString::fromUtf8(error.what()));
}

}  // namespace failure_text
