#pragma once

#include "platform/firestore/firestore.h"
#include "platform/functions/call_context.h"

#include <qcoro/qcorotask.h>

namespace server {

// The payment account functions. The payment provider lies outside this machine and the
// embedded mode reaches no outside service, so the account state stays exactly as the salon
// document stores it under `stripeConnect`, and no onboarding link can be made.
class ConnectAccount {
public:
    explicit ConnectAccount(firestore::Firestore db) : m_db(std::move(db)) {}

    // "getConnectAccountStatus" {} -> {stripeConnect: the stored map (empty when none), message}.
    QCoro::Task<firestore::Map> status(firestore::Map data, functions::CallContext context);
    // "createConnectOnboardingLink" {} -> fails with "failed-precondition" and a message that
    // says online payments are not available in the embedded mode.
    QCoro::Task<firestore::Map> onboardingLink(firestore::Map data, functions::CallContext context);

    static const QString unavailableMessage;

private:
    firestore::Firestore m_db;
};

}  // namespace server
