#pragma once

#include "platform/async/stream.h"
#include "platform/auth/user.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace auth {

class IdentityBackend;
class CredentialStore;

// The identity client of the default cloud app. Operations are tasks on the UI thread; failures
// are CloudErrors with the identity service's codes ("user-not-found", "wrong-password",
// "invalid-credential", "invalid-email", "user-disabled", "too-many-requests",
// "network-request-failed", "requires-recent-login", ...).
//
// The session survives a restart only through the credential store: the refresh token is kept
// there and used again when the client starts. Without a secret service the session is simply
// not kept.
class Auth {
public:
    // sessionKey names the secret in the credential store.
    Auth(std::shared_ptr<IdentityBackend> backend, std::shared_ptr<CredentialStore> store,
         QString sessionKey);
    ~Auth();
    Auth(const Auth&) = delete;
    Auth& operator=(const Auth&) = delete;

    // The client of the default cloud app, created at first use (the app must exist by then),
    // unless a test installed another.
    static Auth& instance();
    static void setInstance(Auth* auth);  // nullptr restores the default client

    QCoro::Task<User> signInWithEmailAndPassword(QString email, QString password);
    QCoro::Task<> signOut();
    QCoro::Task<> sendPasswordResetEmail(QString email);

    // Yields the current state to each new subscriber once it is known (after the stored session
    // was looked at), then on sign-in, sign-out and every change of the ID token, refreshes
    // included. Values arrive from the event loop, never inside the caller's own call.
    async::Stream<std::optional<User>> idTokenChanges() const;
    std::optional<User> currentUser() const;

    // The signed-in user's ID token; "no-current-user" when nobody is signed in.
    QCoro::Task<QString> getIdToken(bool forceRefresh = false);
    QCoro::Task<> unlink(QString providerId);
    QCoro::Task<> deleteUser();

    // Selects the credential store's group and takes over the session stored there (none: the
    // default group). Calling it with the group already in use changes nothing.
    QCoro::Task<> useUserAccessGroup(std::optional<QString> group);

private:
    std::shared_ptr<detail::AuthCore> d;
};

}  // namespace auth
