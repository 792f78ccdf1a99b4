/*
 * Gives the application its entry to the database: paths are checked here, then handed with the
 * shared backend to references, transactions and bulk reads. The client's only state is that
 * backend, and work that suspends keeps its own share of it, so it can finish after the client is
 * destroyed. A separate process-wide pointer names the client in use and must be set before
 * instance() is called.
 */
#include "platform/firestore/firestore.h"

#include "platform/async/clock.h"
#include "platform/async/slices.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/paths.h"
#include "platform/firestore/prefetch.h"
#include "platform/firestore/retry_backoff.h"
#include "platform/firestore/snapshots.h"

#include <atomic>

namespace firestore {

namespace {

Firestore* g_instance = nullptr;
constexpr int kTransactionAttempts = 5;

// Both parameters are taken by value so that they live in the coroutine's frame: fn, with whatever
// it captured, has to survive each suspension and every further attempt.
QCoro::Task<> transact(std::shared_ptr<Backend> backend, std::function<QCoro::Task<>(Transaction&)> fn) {
    RetryBackoff backoff;
    for (int attempt = 1;; ++attempt) {
        if (const auto delay = backoff.next(); delay.count() > 0) {
            QCoro::Task<> waiting = async::Clock::instance().sleep(delay);
            co_await std::move(waiting);
        }
        // A new transaction for each attempt, so that no read or buffered write of a failed one is
        // carried over.
        Transaction tx(backend);
        // Awaited outside the try block: an error from fn, even one with code "aborted", leaves
        // the loop at once, before anything is committed.
        QCoro::Task<> running = fn(tx);
        co_await std::move(running);
        QCoro::Task<> committing = tx.commit();
        try {
            co_await std::move(committing);
            co_return;
        } catch (const CloudError& e) {
            if (e.code() != QLatin1String("aborted")) throw;
            // Conflicts on attempts 1 to 4 fall through to the next round; the fifth throws,
            // quoting the last conflict's message.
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
    // qFatal ends the process, so callers never get an invalid reference.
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

// A path that is not a document's throws here, when the reference is made, and not at its first
// use.
DocumentReference Firestore::doc(const QString& path) const { return DocumentReference(m_backend, paths::documentPath(path)); }

namespace {

// Thousands of paths (a year's contacts) are checked on several threads.
constexpr size_t kCheckSlice = 2048;

// Each path without its outer slashes; throws for the first that is not a document's.
void checkDocumentPaths(std::vector<QString>& documentPaths) {
    // The lowest index found wrong so far; the size itself means none. The slices share it, while
    // each writes only its own range of paths.
    std::atomic<size_t> wrong = documentPaths.size();
    async::runInSlices(documentPaths.size(), kCheckSlice, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            try {
                documentPaths[i] = paths::documentPath(documentPaths[i]);
            } catch (const CloudError&) {
                size_t seen = wrong;
                // Lowers wrong to i unless a smaller index is already there; a failed exchange
                // reloads seen. If one slice fails at 2050 and another at 7, the result is 7
                // whichever comes first.
                while (i < seen && !wrong.compare_exchange_weak(seen, i)) {
                }
                // Later paths of this slice have higher indexes and could not change the result.
                return;
            }
        }
    });
    // The failed path was never overwritten, so checking it again raises its own error, now on the
    // calling thread.
    if (wrong < documentPaths.size()) paths::documentPath(documentPaths[wrong]);  // throws
}

}  // namespace

QCoro::Task<std::vector<DocumentSnapshot>> Firestore::getAll(std::vector<QString> documentPaths) const {
    checkDocumentPaths(documentPaths);
    const std::shared_ptr<Backend> backend = m_backend;  // this database may be gone when the reading ends
    QCoro::Task<std::vector<DocumentPtr>> reading = backend->lookupAllAsync(documentPaths);
    std::vector<DocumentPtr> docs = co_await std::move(reading);
    std::vector<DocumentSnapshot> out;
    out.reserve(docs.size());
    // Results are matched to paths by position, a null entry meaning that the document does not
    // exist.
    for (size_t i = 0; i < docs.size(); ++i) {
        // A missing document's snapshot takes its path; a found one's path is dropped, asking
        // ahead for the paths dropped next.
        if (i + kPrefetchAhead < docs.size()) prefetchShare(documentPaths[i + kPrefetchAhead]);
        if (docs[i]) {
            out.emplace_back(backend, std::move(docs[i]));
            documentPaths[i] = QString();
        } else {
            out.emplace_back(backend, std::move(documentPaths[i]));
        }
    }
    co_return out;
}

QCoro::Task<> Firestore::runTransaction(std::function<QCoro::Task<>(Transaction&)> fn) const {
    // Passes a copy of the backend pointer, so the running transaction does not depend on this
    // object.
    return transact(m_backend, std::move(fn));
}

// The pointer shares no ownership: it is valid only while something still holds the backend.
EmbeddedBackend* Firestore::embedded() const { return dynamic_cast<EmbeddedBackend*>(m_backend.get()); }

}  // namespace firestore
