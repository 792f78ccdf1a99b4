#pragma once

#include "platform/auth/user.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

namespace auth {

// What a successful sign-in or refresh hands to the client.
struct Session {
    User user;
    QString idToken;
    QDateTime idTokenExpiresAt;  // UTC
    QString refreshToken;        // lives until sign-out; the only secret kept across restarts
};

// The identity service as the client reaches it. The embedded backend serves it from the
// document store; a remote one would speak to the cloud service. Failures are CloudErrors with
// the service's codes.
class IdentityBackend {
public:
    virtual ~IdentityBackend() = default;

    virtual QCoro::Task<Session> signInWithPassword(QString email, QString password) = 0;
    // A new ID token for a refresh token; "user-token-expired" when the token was revoked.
    virtual QCoro::Task<Session> refreshSession(QString refreshToken) = 0;
    // Revokes the refresh token.
    virtual QCoro::Task<> signOut(QString refreshToken) = 0;
    virtual QCoro::Task<> sendPasswordResetEmail(QString email) = 0;
    // Returns the account as it is after the change.
    virtual QCoro::Task<User> unlinkProvider(QString idToken, QString providerId) = 0;
    // "requires-recent-login" when the token's sign-in is not recent.
    virtual QCoro::Task<> deleteAccount(QString idToken) = 0;
};

}  // namespace auth
