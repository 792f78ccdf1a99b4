#pragma once

#include "platform/auth/identity_backend.h"
#include "platform/auth/sign_in_throttle.h"
#include "platform/firestore/firestore.h"

#include <map>
#include <optional>

namespace firestore {
class DocumentSnapshot;
}

namespace auth {

// The identity service on this machine. Accounts live in the document store under collections
// reserved for it:
//   _auth_accounts/<uid>     email, emailLower, passwordHash (argon2id), providerIds, disabled,
//                            createdAt, lastSignInAt
//   _auth_emails/<email>     uid: the lower-cased e-mail index, which keeps addresses unique
//   _auth_sessions/<digest>  uid, signedInAt: one per live refresh token, filed by its digest
//   _auth_resets/<digest>    uid, expiresAt: outstanding password-reset codes
// ID tokens live one hour and only in memory; a refresh token lives until sign-out. Failures
// of the store reach the client as "network-request-failed", as an unreachable service would.
class EmbeddedIdentityBackend final : public IdentityBackend {
public:
    static constexpr qint64 kIdTokenLifetimeSecs = 60 * 60;
    static constexpr qint64 kRecentLoginSecs = 5 * 60;
    static constexpr qint64 kResetCodeLifetimeSecs = 60 * 60;
    static constexpr int kMinPasswordLength = 6;

    explicit EmbeddedIdentityBackend(firestore::Firestore db);

    // Creates an e-mail and password account. Only the admin tool does this: the desktop client
    // never creates accounts. Fails "invalid-email", "weak-password", "email-already-in-use".
    QCoro::Task<User> createAccount(QString email, QString password);
    // The account with this e-mail in any letter case, or none (the admin tool's look-up).
    QCoro::Task<std::optional<User>> accountByEmail(QString email);

    QCoro::Task<Session> signInWithPassword(QString email, QString password) override;
    QCoro::Task<Session> refreshSession(QString refreshToken) override;
    QCoro::Task<> signOut(QString refreshToken) override;
    QCoro::Task<> sendPasswordResetEmail(QString email) override;
    QCoro::Task<User> unlinkProvider(QString idToken, QString providerId) override;
    QCoro::Task<> deleteAccount(QString idToken) override;

private:
    struct IdTokenInfo {
        QString uid;
        QString refreshDigest;
        QDateTime expiresAt;
    };

    QCoro::Task<std::optional<firestore::DocumentSnapshot>> findAccount(QString emailLower);
    Session issue(const QString& uid, const firestore::Map& account, const QString& refreshToken);
    const IdTokenInfo& verifyIdToken(const QString& idToken);
    void dropIdTokens(const std::function<bool(const IdTokenInfo&)>& which);

    firestore::Firestore m_db;
    SignInThrottle m_throttle;
    std::map<QString, IdTokenInfo> m_idTokens;  // by digest
};

}  // namespace auth
