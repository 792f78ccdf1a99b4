#include "platform/firestore/firestore.h"

#include "platform/async/clock.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/paths.h"
#include "platform/firestore/retry_backoff.h"
#include "platform/firestore/snapshots.h"

namespace firestore {

namespace {

Firestore* g_instance = nullptr;
constexpr int kTransactionAttempts = 5;

QCoro::Task<> transact(std::shared_ptr<Backend> backend, std::function<QCoro::Task<>(Transaction&)> fn) {
    RetryBackoff backoff;
    for (int attempt = 1;; ++attempt) {
        if (const auto delay = backoff.next(); delay.count() > 0) {
            QCoro::Task<> waiting = async::Clock::instance().sleep(delay);
            co_await std::move(waiting);
        }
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

namespace {

QCoro::Task<std::vector<DocumentSnapshot>> snapshotsOf(std::vector<DocumentReference> refs, QCoro::Task<std::vector<DocumentPtr>> reading) {
    std::vector<DocumentPtr> docs = co_await std::move(reading);
    std::vector<DocumentSnapshot> out;
    out.reserve(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) out.emplace_back(std::move(refs[i]), std::move(docs[i]));
    co_return out;
}

}  // namespace

QCoro::Task<std::vector<DocumentSnapshot>> Firestore::getAll(std::vector<DocumentReference> refs) const {
    std::vector<QString> paths;
    paths.reserve(refs.size());
    for (const DocumentReference& r : refs) paths.push_back(r.path());
    return snapshotsOf(std::move(refs), m_backend->lookupAllAsync(std::move(paths)));
}

QCoro::Task<> Firestore::runTransaction(std::function<QCoro::Task<>(Transaction&)> fn) const {
    return transact(m_backend, std::move(fn));
}

EmbeddedBackend* Firestore::embedded() const { return dynamic_cast<EmbeddedBackend*>(m_backend.get()); }

}  // namespace firestore
