#pragma once

#include "platform/async/subscription.h"

#include <QObject>
#include <memory>

namespace auth {
class Auth;
}

namespace firestore::remote {

class RemoteBackend;

// Keeps the cloud database client's ID token that of the user signed in on auth: set at
// sign-in and at each refresh, cleared at sign-out; each call uses the token current when it
// starts. Following ends when the returned object is destroyed, which must happen before the
// backend goes.
class SignedInToken {
public:
    SignedInToken(RemoteBackend& backend, const auth::Auth& auth);

private:
    std::unique_ptr<QObject> m_context;  // ends token reads still under way
    async::Subscription m_changes;
};

}  // namespace firestore::remote
