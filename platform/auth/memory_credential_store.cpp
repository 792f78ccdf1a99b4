/*
 * Keeps secrets in a map filed by group and key together, so the same key in two groups names two
 * separate secrets. Reading, writing and removing use the group set at that moment and first pass
 * the availability check.
 */
#include "platform/auth/memory_credential_store.h"

#include "platform/async/cloud_error.h"

namespace auth {

void MemoryCredentialStore::check() const {
    if (m_unavailable)
        throw async::CloudError(QStringLiteral("keychain-error"),
                                QStringLiteral("no secret service available"));
}

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key) {
    check();
    auto it = m_secrets.find({m_group, key});
    if (it == m_secrets.end()) co_return std::nullopt;
    co_return QString(it->second);  // a copy: QCoro moves from a returned lvalue
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString secret) {
    check();
    m_secrets[{m_group, key}] = std::move(secret);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key) {
    check();
    m_secrets.erase({m_group, key});
    co_return;
}

// Takes the group as an argument and skips check(), so it can look into any group even while the
// store is set unavailable.
bool MemoryCredentialStore::contains(const std::optional<QString>& group, const QString& key) const {
    return m_secrets.count({group, key}) > 0;
}

}  // namespace auth
