#include "platform/firestore/firestore.h"

#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/paths.h"

namespace firestore {

namespace {

Firestore* g_instance = nullptr;
constexpr int kTransactionAttempts = 5;

QCoro::Task<> transact(std::shared_ptr<Backend> backend, std::function<QCoro::Task<>(Transaction&)> fn) {
    for (int attempt = 1;; ++attempt) {
        Transaction tx(backend);
        QCoro::Task<> running = fn(tx);
        co_await std::move(running);
        QCoro::Task<> committing = tx.commit();
        try {
            co_await std::move(committing);
            co_return;
        } catch (const CloudError& e) {
            if (e.code() != QLatin1String("aborted")) throw;
            if (attempt == kTransactionAttempts) {
                throw CloudError(QStringLiteral("aborted"),
                                 QStringLiteral("the transaction met a conflict on each of its %1 attempts: %2")
                                     .arg(kTransactionAttempts)
                                     .arg(e.message()));
            }
        }
    }
}

}  // namespace

Firestore::Firestore(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) {}

Firestore& Firestore::instance() {
    if (!g_instance) qFatal("Firestore::instance() used before a database was opened");
    return *g_instance;
}

void Firestore::setInstance(Firestore* client) { g_instance = client; }

std::unique_ptr<Firestore> Firestore::openEmbedded(const QString& folder) {
    return std::make_unique<Firestore>(EmbeddedBackend::open(folder));
}

std::unique_ptr<Firestore> Firestore::inMemory() { return std::make_unique<Firestore>(EmbeddedBackend::inMemory()); }

CollectionReference Firestore::collection(const QString& path) const {
    return CollectionReference(m_backend, paths::collectionPath(path));
}

DocumentReference Firestore::doc(const QString& path) const { return DocumentReference(m_backend, paths::documentPath(path)); }

QCoro::Task<> Firestore::runTransaction(std::function<QCoro::Task<>(Transaction&)> fn) const {
    return transact(m_backend, std::move(fn));
}

EmbeddedBackend* Firestore::embedded() const { return dynamic_cast<EmbeddedBackend*>(m_backend.get()); }

}  // namespace firestore
