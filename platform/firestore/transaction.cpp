/*
 * Collects the reads and writes of one transaction attempt and hands both to the backend in one
 * commit. Reading looks a document up and notes the version seen; set, update and remove only
 * queue, so nothing is written before commit.
 */
#include "platform/firestore/transaction.h"

#include "platform/firestore/next_turn.h"
#include "platform/firestore/snapshots.h"

#include <algorithm>

namespace firestore {

namespace {

// The document as read, remembered in reads (the first read of each path) so that the commit
// can tell whether it changed since.
QCoro::Task<DocumentSnapshot> recordRead(DocumentReference ref, QCoro::Task<DocumentPtr> reading,
                                         std::vector<Backend::ReadVersion>& reads) {
    DocumentPtr doc = co_await std::move(reading);
    // Only the first read counts: were a later one to replace it, a change between the two would
    // go unnoticed at commit. reads belongs to the Transaction, which must outlive this task.
    const bool seen = std::any_of(reads.begin(), reads.end(), [&](const Backend::ReadVersion& r) { return r.path == ref.path(); });
    if (!seen) reads.push_back(Backend::ReadVersion{ref.path(), doc});
    co_return DocumentSnapshot(std::move(ref), std::move(doc));
}

}  // namespace

QCoro::Task<DocumentSnapshot> Transaction::get(const DocumentReference& ref) {
    if (!m_writes.empty()) {
        return detail::later<DocumentSnapshot>([]() -> DocumentSnapshot {
            throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("every read of a transaction must come before its writes"));
        });
    }
    return recordRead(ref, m_backend->lookupAsync(ref.path()), m_reads);
}

Transaction& Transaction::set(const DocumentReference& ref, const Map& data, SetOptions options) {
    m_writes.push_back({options.isMerge() ? Write::Kind::Merge : Write::Kind::Set, ref.path(), data});
    return *this;
}

Transaction& Transaction::update(const DocumentReference& ref, const Map& data) {
    m_writes.push_back({Write::Kind::Update, ref.path(), data});
    return *this;
}

Transaction& Transaction::remove(const DocumentReference& ref) {
    m_writes.push_back({Write::Kind::Delete, ref.path(), {}});
    return *this;
}

QCoro::Task<> Transaction::commit() {
    // With nothing to write the backend is not asked, so the reads go unchecked.
    if (m_writes.empty()) return detail::later([] {});
    return m_backend->commitAsync(m_writes, m_reads);
}

}  // namespace firestore
