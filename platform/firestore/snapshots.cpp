/*
 * Presents documents and query results as values that share what was read instead of copying it. A
 * DocumentSnapshot holds either a document or the path of a missing one, and its accessors branch
 * on that. A QuerySnapshot points to one Data block shared with its copies; docs() and
 * docChanges() fill their vectors in that block once and hand out lists that keep the block alive.
 * When the last holder lets go, the destructor of Data takes those vectors apart.
 */
#include "platform/firestore/snapshots.h"

#include "platform/firestore/paths.h"
#include "platform/firestore/prefetch.h"

namespace firestore {

DocumentSnapshot::DocumentSnapshot(const DocumentReference& reference, DocumentPtr document)
    : m_backend(reference.m_backend), m_document(std::move(document)) {
    // Tests the member, as the parameter has been moved from by now. path() reads m_missingPath
    // only when there is no document.
    if (!m_document) m_missingPath = reference.path();
}

DocumentSnapshot::DocumentSnapshot(std::shared_ptr<Backend> backend, DocumentPtr document)
    : m_backend(std::move(backend)), m_document(std::move(document)) {}

DocumentSnapshot::DocumentSnapshot(std::shared_ptr<Backend> backend, QString missingPath)
    : m_backend(std::move(backend)), m_missingPath(std::move(missingPath)) {}

QString DocumentSnapshot::id() const { return m_document ? m_document->id : paths::lastSegment(m_missingPath); }

DocumentReference DocumentSnapshot::reference() const { return DocumentReference(m_backend, path()); }

const Map& DocumentSnapshot::data() const {
    // Static, so that the reference returned for a missing document outlives the call.
    static const Map none;
    return m_document ? m_document->data() : none;
}

std::optional<DocumentSnapshot::StoredFields> DocumentSnapshot::storedFieldList() const {
    if (!m_document || m_document->stored().empty()) return std::nullopt;
    return StoredFields{m_document, decodeFieldList(m_document->stored())};
}

Value DocumentSnapshot::get(const QString& fieldPath) const {
    if (!m_document) return {};
    const Value* v = findField(m_document->data(), paths::fieldPath(fieldPath));
    return v ? *v : Value();
}

bool DocumentSnapshot::operator==(const DocumentSnapshot& o) const {
    if (path() != o.path() || exists() != o.exists()) return false;
    // exists() agrees on both sides by now, so a null m_document means that both are missing and
    // neither side is reached through null. Comparing the pointers first spares comparing the
    // maps.
    return m_document == o.m_document || !m_document || m_document->data() == o.m_document->data();
}

// An empty list rather than a null pointer: size(), empty(), docs() and operator== dereference
// documents without a check.
QuerySnapshot::QuerySnapshot() {
    auto data = std::make_shared<Data>();
    data->documents = std::make_shared<const std::vector<DocumentPtr>>();
    m_data = std::move(data);
}

QuerySnapshot::QuerySnapshot(const std::shared_ptr<Backend>& backend, std::vector<DocumentPtr> documents) {
    auto data = std::make_shared<Data>();
    data->backend = backend;
    data->documents = std::make_shared<const std::vector<DocumentPtr>>(std::move(documents));
    data->everyDocumentAdded = true;
    m_data = std::move(data);
}

QuerySnapshot::QuerySnapshot(const std::shared_ptr<Backend>& backend, QueryResult result) {
    auto data = std::make_shared<Data>();
    data->backend = backend;
    data->documents = std::move(result.docs);
    data->changes = std::move(result.changes);
    data->everyDocumentAdded = result.everyDocumentAdded;
    m_data = std::move(data);
}

QuerySnapshot::Data::~Data() {
    // From the back, asking ahead for the counts of the documents whose shares go next.
    const auto dropAll = [](auto& items, auto shareOf) {
        // n counts the items left. With ten left and a kPrefetchAhead of 4, item 5 is asked for
        // while item 9 is dropped; the test on n keeps the unsigned subtraction from wrapping near
        // the front.
        for (size_t n = items.size(); n > 0; --n) {
            if (n > kPrefetchAhead) prefetchShare(shareOf(items[n - 1 - kPrefetchAhead]));
            items.pop_back();
        }
    };
    dropAll(docChanges, [](const DocumentChange& c) -> const DocumentPtr& { return c.doc().m_document; });
    dropAll(docs, [](const DocumentSnapshot& d) -> const DocumentPtr& { return d.m_document; });
}

DocumentSnapshot QuerySnapshot::snapshotOf(const DocumentPtr& doc) const {
    return DocumentSnapshot(m_data->backend, doc);
}

SharedList<DocumentSnapshot> QuerySnapshot::docs() const {
    // Concurrent callers, also through copies of this snapshot, wait for the one that fills the
    // list. Nothing alters it afterwards, so references into it hold until Data ends.
    std::call_once(m_data->docsOnce, [this] {
        m_data->docs.reserve(m_data->documents->size());
        for (const DocumentPtr& d : *m_data->documents) m_data->docs.push_back(snapshotOf(d));
    });
    return {m_data, m_data->docs};
}

SharedList<DocumentChange> QuerySnapshot::docChanges() const {
    std::call_once(m_data->changesOnce, [this] {
        auto& out = m_data->docChanges;
        // The changes follow from the list itself: two documents give Added from -1 to 0 and Added
        // from -1 to 1. The stored changes are not consulted.
        if (m_data->everyDocumentAdded) {
            out.reserve(m_data->documents->size());
            for (size_t i = 0; i < m_data->documents->size(); ++i) {
                if (i + kPrefetchAhead < m_data->documents->size()) prefetchShare((*m_data->documents)[i + kPrefetchAhead]);
                out.emplace_back(ChangeType::Added, snapshotOf((*m_data->documents)[i]), -1, qsizetype(i));
            }
            return;
        }
        out.reserve(m_data->changes.size());
        for (const ResultChange& c : m_data->changes) out.emplace_back(c.type, snapshotOf(c.doc), c.oldIndex, c.newIndex);
    });
    return {m_data, m_data->docChanges};
}

bool QuerySnapshot::operator==(const QuerySnapshot& o) const {
    if (m_data == o.m_data || m_data->documents == o.m_data->documents) return true;
    const auto same = [](const DocumentPtr& a, const DocumentPtr& b) {
        return a == b || (a->path == b->path && a->data() == b->data());
    };
    // Given both ends, std::equal finds lists of different lengths unequal without reading past
    // the shorter one.
    return std::equal(m_data->documents->begin(), m_data->documents->end(), o.m_data->documents->begin(),
                      o.m_data->documents->end(), same);
}

}  // namespace firestore
