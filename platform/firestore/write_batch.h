#pragma once

#include "platform/firestore/references.h"
#include "platform/firestore/writes.h"

#include <vector>

namespace firestore {

// Writes committed together: all of them or none. At most 500; a larger batch fails
// "invalid-argument" before anything is written.
class WriteBatch {
public:
    explicit WriteBatch(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) {}

    WriteBatch& set(const DocumentReference& ref, const Map& data, SetOptions options = {});
    WriteBatch& update(const DocumentReference& ref, const Map& data);
    WriteBatch& remove(const DocumentReference& ref);
    QCoro::Task<> commit();

    size_t size() const { return m_writes.size(); }

private:
    std::shared_ptr<Backend> m_backend;
    std::vector<Write> m_writes;
    bool m_committed = false;
};

}  // namespace firestore
