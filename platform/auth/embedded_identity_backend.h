#pragma once

#include "platform/auth/identity_backend.h"
#include "platform/auth/sign_in_throttle.h"
#include "platform/cloudapp/outbox.h"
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
//   _auth_throttle/<email>   failures: recent failed sign-ins (SignInThrottle)
// ID tokens live one hour and only in memory; a refresh token lives until sign-out. Failures
// of the store reach the client as "network-request-failed", as an unreachable service would.
// E-mails go to deliver (the outbox); without it none can be sent.
class EmbeddedIdentityBackend final : public IdentityBackend {
public:
    static constexpr qint64 kIdTokenLifetimeSecs = 60 * 60;
    static constexpr qint64 kRecentLoginSecs = 5 * 60;
    static constexpr qint64 kResetCodeLifetimeSecs = 60 * 60;
    static constexpr int kMinPasswordLength = 6;

    explicit EmbeddedIdentityBackend(firestore::Firestore db, cloudapp::Deliver deliver = {});

    // Adds, to the commit that creates an account, the documents that must exist with it.
    using AlongsideAccount = std::function<void(firestore::Transaction&, const QString& uid)>;

    // Creates an e-mail and password account, and with it, in the same commit, what alongside
    // writes: all of it or nothing. Only the admin tool does this: the desktop client never
    // creates accounts. Fails "invalid-email", "weak-password", "email-already-in-use".
    QCoro::Task<User> createAccount(QString email, QString password, AlongsideAccount alongside = {});
    // Gives the account with this e-mail (in any letter case) a new password, ends every session
    // of it and clears its count of failed sign-ins, in one commit. Only the admin tool does
    // this. Fails "user-not-found", "weak-password".
    QCoro::Task<User> setPassword(QString email, QString password);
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
    cloudapp::Deliver m_deliver;
    SignInThrottle m_throttle;
    std::map<QString, IdTokenInfo> m_idTokens;  // by digest
};

}  // namespace auth
