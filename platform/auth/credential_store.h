#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace auth {

// Where the identity client keeps the secret that lets a session survive a restart. Secrets go
// to the system's secret service, never to a plain file. A store that cannot be reached fails
// with CloudError "keychain-error".
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret kept under key, or none when there is none.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString secret) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;

    // Selects the group of secrets that later calls read and write; none is the default group.
    virtual void setGroup(std::optional<QString> group) = 0;
};

}  // namespace auth
