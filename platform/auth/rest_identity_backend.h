#pragma once

#include "platform/auth/identity_backend.h"

#include <QJsonObject>
#include <QUrl>
#include <chrono>

namespace http {
class Client;
}

namespace auth {

// Where the identity service is: its two public REST front ends, and the project's API key.
// The bases carry no path of their own in the cloud; an emulator serves both under its origin
// ("http://127.0.0.1:9099/identitytoolkit.googleapis.com").
struct RestIdentityOptions {
    QString apiKey;
    QUrl identityBase;     // accounts:* requests
    QUrl secureTokenBase;  // token refresh
    std::chrono::milliseconds timeout{30'000};
};

// The identity service over its public REST API: accounts:signInWithPassword, accounts:lookup,
// accounts:sendOobCode, accounts:update, accounts:delete and the secure-token refresh. The
// service's error names become the codes the rest of the program knows ("EMAIL_NOT_FOUND" ->
// "user-not-found"...); a request that gets no answer is "network-request-failed". Tokens and
// passwords travel only in request bodies, never in a URL, and no error message carries them.
class RestIdentityBackend final : public IdentityBackend {
public:
    // Throws CloudError "invalid-argument" for a base that is neither HTTPS nor on this machine.
    RestIdentityBackend(RestIdentityOptions options, http::Client& client);

    QCoro::Task<Session> signInWithPassword(QString email, QString password) override;
    QCoro::Task<Session> refreshSession(QString refreshToken) override;
    QCoro::Task<> signOut(QString refreshToken) override;
    QCoro::Task<> sendPasswordResetEmail(QString email) override;
    QCoro::Task<User> unlinkProvider(QString idToken, QString providerId) override;
    QCoro::Task<> deleteAccount(QString idToken) override;

    // The code a service error name stands for; an unknown name in lower case with dashes
    // ("OPERATION_NOT_ALLOWED" -> "operation-not-allowed").
    static QString codeForServiceError(const QString& name);

private:
    QCoro::Task<QJsonObject> callAccounts(QString method, QJsonObject body);
    QCoro::Task<QJsonObject> post(QUrl url, QByteArray contentType, QByteArray body);
    QCoro::Task<User> lookup(QString idToken);
    QCoro::Task<Session> sessionFor(QString idToken, QString refreshToken, QString expiresIn);
    QUrl endpoint(const QUrl& base, const QString& path) const;

    RestIdentityOptions m_options;
    http::Client& m_client;
};

}  // namespace auth
