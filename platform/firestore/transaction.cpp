#include "platform/firestore/transaction.h"

#include "platform/firestore/next_turn.h"
#include "platform/firestore/snapshots.h"

#include <algorithm>

namespace firestore {

QCoro::Task<DocumentSnapshot> Transaction::get(const DocumentReference& ref) {
    return detail::later<DocumentSnapshot>([this, ref] {
        if (!m_writes.empty()) {
            throw CloudError(QStringLiteral("invalid-argument"),
                             QStringLiteral("every read of a transaction must come before its writes"));
        }
        DocumentPtr doc = m_backend->lookup(ref.path());
        const bool seen = std::any_of(m_reads.begin(), m_reads.end(),
                                      [&](const Backend::ReadVersion& r) { return r.path == ref.path(); });
        if (!seen) m_reads.push_back({ref.path(), doc});
        return DocumentSnapshot(ref, std::move(doc));
    });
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

void Transaction::commit() {
    if (m_writes.empty()) return;
    m_backend->commit(m_writes, m_reads);
}

}  // namespace firestore
