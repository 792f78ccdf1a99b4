#pragma once

#include "platform/firestore/backend.h"
#include "platform/firestore/references.h"

#include <vector>

namespace firestore {

// The reads and writes of one attempt of Firestore::runTransaction. Every read must come before
// the first write. The writes are committed together when the attempt's function completes, and
// only when none of the documents read changed meanwhile.
class Transaction {
public:
    explicit Transaction(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) {}

    QCoro::Task<DocumentSnapshot> get(const DocumentReference& ref);
    Transaction& set(const DocumentReference& ref, const Map& data, SetOptions options = {});
    Transaction& update(const DocumentReference& ref, const Map& data);
    Transaction& remove(const DocumentReference& ref);

    // Called by runTransaction when the attempt completes: commits the writes; fails "aborted"
    // when a document read changed since.
    QCoro::Task<> commit();

private:
    std::shared_ptr<Backend> m_backend;
    std::vector<Backend::ReadVersion> m_reads;
    std::vector<Write> m_writes;
};

}  // namespace firestore
