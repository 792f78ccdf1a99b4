#pragma once

#include "platform/firestore/references.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/transaction.h"
#include "platform/firestore/value.h"
#include "platform/firestore/write_batch.h"

#include <functional>
#include <memory>

namespace firestore {

class EmbeddedBackend;

// The document database client of the application.
class Firestore {
public:
    explicit Firestore(std::shared_ptr<Backend> backend);

    // The client the application uses; the start-up (or a test) installs it.
    static Firestore& instance();
    static void setInstance(Firestore* client);  // not owned; nullptr uninstalls

    // The embedded database persisted in folder. Throws CloudError "unavailable" when another
    // process has it open ("store already in use") or it cannot be opened, "data-loss" when
    // it is corrupt.
    static std::unique_ptr<Firestore> openEmbedded(const QString& folder);
    // An embedded database that lives in memory only (tests).
    static std::unique_ptr<Firestore> inMemory();

    CollectionReference collection(const QString& path) const;
    DocumentReference doc(const QString& path) const;
    WriteBatch batch() const { return WriteBatch(m_backend); }

    // The documents at documentPaths, in their order, read together in one call. Throws
    // CloudError "invalid-argument" for a path that is not a document's.
    QCoro::Task<std::vector<DocumentSnapshot>> getAll(std::vector<QString> documentPaths) const;

    // Runs fn and commits its writes atomically. When a document it read changed before the
    // commit, fn runs again with fresh reads after a growing, jittered delay of the clock
    // (RetryBackoff), up to 5 attempts in all; then "aborted". A failure thrown by fn ends the
    // transaction without writing.
    QCoro::Task<> runTransaction(std::function<QCoro::Task<>(Transaction&)> fn) const;

    const std::shared_ptr<Backend>& backend() const { return m_backend; }
    // The embedded backend with its test hooks, or nullptr for another backend.
    EmbeddedBackend* embedded() const;

private:
    std::shared_ptr<Backend> m_backend;
};

// Installs a client as Firestore::instance() for the lifetime of the guard (tests).
class ScopedFirestore {
public:
    explicit ScopedFirestore(Firestore& client) { Firestore::setInstance(&client); }
    ~ScopedFirestore() { Firestore::setInstance(nullptr); }
};

}  // namespace firestore
