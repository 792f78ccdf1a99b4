#pragma once

#include "platform/async/stream.h"
#include "platform/auth/credential_store.h"
#include "platform/auth/identity_backend.h"

#include <map>
#include <memory>
#include <optional>

namespace auth::detail {

// The state behind Auth. Shared so that running tasks, streams and User values can hold it
// without dangling when the Auth object goes away.
class AuthCore : public std::enable_shared_from_this<AuthCore> {
public:
    AuthCore(std::shared_ptr<IdentityBackend> backend, std::shared_ptr<CredentialStore> store,
             QString sessionKey);

    // Looks for a stored session in the background; subscribers wait for its outcome.
    void start();

    QCoro::Task<User> signIn(QString email, QString password);
    QCoro::Task<> signOut();
    QCoro::Task<> sendPasswordResetEmail(QString email);
    QCoro::Task<QString> getIdToken(QString uid, bool forceRefresh);
    QCoro::Task<> unlink(QString providerId);
    QCoro::Task<> deleteUser();
    QCoro::Task<> useGroup(std::optional<QString> group);

    std::optional<User> currentUser() const;
    async::Stream<std::optional<User>> changes();

private:
    using Emitter = async::Emitter<std::optional<User>>;

    QCoro::Task<> loadStoredSession();
    QCoro::Task<> keep(QString refreshToken);
    QCoro::Task<> forget();
    // Replaces the session and tells every subscriber.
    void setSession(std::optional<Session> session);
    void notify();
    User withBackPointer(User user) const;
    QString requireUid() const;
    void warnStoreOnce();

    std::shared_ptr<IdentityBackend> m_backend;
    std::shared_ptr<CredentialStore> m_store;
    QString m_sessionKey;
    std::optional<QString> m_group;
    std::optional<Session> m_session;
    bool m_known = false;     // the first look at the stored session has finished
    quint64 m_epoch = 0;      // grows with every replacement of the session
    bool m_warnedStore = false;
    std::map<int, Emitter> m_listeners;
    int m_nextListener = 0;
};

}  // namespace auth::detail
