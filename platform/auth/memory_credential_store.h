#pragma once

#include "platform/auth/credential_store.h"

#include <map>
#include <utility>

namespace auth {

// A credential store held in memory, for tests. It outlives the Auth objects that use it, so a
// test can "restart" the identity client over the same store; setUnavailable() makes every call
// fail as a missing secret service does.
class MemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString secret) override;
    QCoro::Task<> remove(QString key) override;
    void setGroup(std::optional<QString> group) override { m_group = std::move(group); }

    void setUnavailable(bool unavailable) { m_unavailable = unavailable; }
    // Whether the given group holds anything under key.
    bool contains(const std::optional<QString>& group, const QString& key) const;

private:
    void check() const;
    using Slot = std::pair<std::optional<QString>, QString>;
    std::map<Slot, QString> m_secrets;
    std::optional<QString> m_group;
    bool m_unavailable = false;
};

}  // namespace auth
