#pragma once

#include "platform/auth/credential_store.h"

namespace auth {

// Credentials in the system's secret service through QtKeychain. The plain-file fallback that
// QtKeychain offers is never used: without a secret service every call fails with
// "keychain-error" and nothing is kept.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;
    // A group is a separate service name next to the default one ("<service>/<group>").
    void setGroup(std::optional<QString> group) override;

private:
    QString m_baseService;
    QString m_service;
};

}  // namespace auth
