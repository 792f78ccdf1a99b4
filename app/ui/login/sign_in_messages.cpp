/*
 * Turns a failure code into a message through a table built once. The table holds translation
 * keys, not texts, so each call words the message in the language active at that moment.
 */
#include "app/ui/login/sign_in_messages.h"

#include "app/core/services/translate.h"

#include <QHash>

QString signInMessageForCode(const QString& code) {
    static const QHash<QString, const char*> keys{
        {QStringLiteral("user-not-found"), i18n::key("login_error_user_not_found")},
        {QStringLiteral("wrong-password"), i18n::key("login_error_wrong_password")},
        {QStringLiteral("invalid-credential"), i18n::key("login_error_wrong_password")},
        {QStringLiteral("invalid-email"), i18n::key("login_error_invalid_email")},
        {QStringLiteral("user-disabled"), i18n::key("login_error_user_disabled")},
        {QStringLiteral("too-many-requests"), i18n::key("login_error_too_many_requests")},
        {QStringLiteral("network-request-failed"), i18n::key("login_error_network")},
    };
    // A code outside the table gives nullptr, and the general message then includes the code
    // itself.
    const char* key = keys.value(code, nullptr);
    return key ? i18n::tr(key) : i18n::tr("login_error_code", {{QStringLiteral("code"), code}});
}
