/*
 * Queues writes in call order and hands the whole list to the backend in a single commit. The
 * queuing calls return the batch for chaining and check nothing themselves.
 */
#include "platform/firestore/write_batch.h"

#include "platform/firestore/backend.h"
#include "platform/firestore/next_turn.h"

namespace firestore {

WriteBatch& WriteBatch::set(const DocumentReference& ref, const Map& data, SetOptions options) {
    m_writes.push_back({options.isMerge() ? Write::Kind::Merge : Write::Kind::Set, ref.path(), data});
    return *this;
}

WriteBatch& WriteBatch::update(const DocumentReference& ref, const Map& data) {
    m_writes.push_back({Write::Kind::Update, ref.path(), data});
    return *this;
}

WriteBatch& WriteBatch::remove(const DocumentReference& ref) {
    m_writes.push_back({Write::Kind::Delete, ref.path(), {}});
    return *this;
}

QCoro::Task<> WriteBatch::commit() {
    // The flag flips on the first call whatever its outcome, so retrying after a failed commit
    // takes a new batch.
    if (std::exchange(m_committed, true)) {
        return detail::later([] {
            throw CloudError(QStringLiteral("failed-precondition"), QStringLiteral("a write batch can be committed only once"));
        });
    }
    return m_backend->commitAsync(std::move(m_writes));
}

}  // namespace firestore
