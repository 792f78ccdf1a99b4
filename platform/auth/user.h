#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>

namespace auth {

namespace detail {
class AuthCore;
}

// The signed-in account as the identity client knows it.
class User {
public:
    QString uid;
    QString email;
    QStringList providerIds;  // "password", "phone"...
    QDateTime lastSignInTime;  // UTC

    // The account's current ID token, refreshed first when forced or about to expire. Fails with
    // "no-current-user" once this account is no longer the signed-in one.
    QCoro::Task<QString> getIdToken(bool forceRefresh = false) const;

    bool operator==(const User& o) const {
        return uid == o.uid && email == o.email && providerIds == o.providerIds &&
               lastSignInTime == o.lastSignInTime;
    }

private:
    friend class detail::AuthCore;
    std::weak_ptr<detail::AuthCore> m_auth;
};

}  // namespace auth
