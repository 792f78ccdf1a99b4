/*
 * Calls two server functions with empty data through one client, and turns the second one's answer
 * into a checked address.
 */
#include "app/core/services/connect_account_service.h"

#include "platform/functions/functions.h"

using firestore::Map;

ConnectAccountService::ConnectAccountService(functions::Functions* functions)
    : m_functions(functions ? functions : &functions::Functions::instance()) {}

QCoro::Task<> ConnectAccountService::refreshStatus() const {
    functions::Functions* client = m_functions;
    QCoro::Task<Map> calling = client->call(QStringLiteral("getConnectAccountStatus"), Map{});
    co_await std::move(calling);
}

QCoro::Task<QUrl> ConnectAccountService::onboardingLink() const {
    // The member is read before the wait and not after it, so the rest of the call does not depend
    // on this object.
    functions::Functions* client = m_functions;
    QCoro::Task<Map> calling = client->call(QStringLiteral("createConnectOnboardingLink"), Map{});
    const Map answer = co_await std::move(calling);
    const auto it = answer.find(QStringLiteral("url"));
    // A missing key and a null count as no link, like the empty text below; a value of another
    // type, such as a number, gets its own message.
    if (it == answer.end() || it->second.isNull()) throw OnboardingLinkError("No URL returned");
    if (!it->second.isString()) throw OnboardingLinkError("The onboarding link is not a text");
    const QString text = it->second.toString();
    if (text.isEmpty()) throw OnboardingLinkError("No URL returned");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw OnboardingLinkError("The onboarding link is not an https address");
    co_return url;
}
