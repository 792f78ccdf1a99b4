#pragma once

#include <QUrl>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace functions {
class Functions;
}

// What the onboarding function answered when it gives no link that may be opened.
class OnboardingLinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The payment account's callable functions. The account state itself is kept in the salon
// document by the server side; these only ask it to act.
class ConnectAccountService {
public:
    // Over the default app's functions client unless one is given.
    explicit ConnectAccountService(functions::Functions* functions = nullptr);

    // "getConnectAccountStatus", with no data: the server side refreshes the stored state. The
    // answer is not read.
    QCoro::Task<> refreshStatus() const;

    // "createConnectOnboardingLink", with no data: the address of the provider's onboarding page.
    // A failing call reaches the caller as the client's CloudError. An answer without a `url`
    // text, with an empty one ("No URL returned"), or with a link that is not an absolute https
    // address fails with OnboardingLinkError: the link is opened in the browser, so nothing
    // else is let through.
    QCoro::Task<QUrl> onboardingLink() const;

private:
    functions::Functions* m_functions;
};
