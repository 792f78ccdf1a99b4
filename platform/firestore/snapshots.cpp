#include "platform/firestore/snapshots.h"

#include "platform/firestore/paths.h"

namespace firestore {

const Map& DocumentSnapshot::data() const {
    static const Map none;
    return m_document ? m_document->data : none;
}

Value DocumentSnapshot::get(const QString& fieldPath) const {
    if (!m_document) return {};
    const Value* v = findField(m_document->data, paths::fieldPath(fieldPath));
    return v ? *v : Value();
}

bool DocumentSnapshot::operator==(const DocumentSnapshot& o) const {
    if (m_reference.path() != o.m_reference.path() || exists() != o.exists()) return false;
    return m_document == o.m_document || !m_document || m_document->data == o.m_document->data;
}

QuerySnapshot::QuerySnapshot() : m_docs(std::make_shared<const std::vector<DocumentSnapshot>>()) {}

QuerySnapshot::QuerySnapshot(const std::shared_ptr<Backend>& backend, const std::vector<DocumentPtr>& documents) {
    std::vector<DocumentSnapshot> docs;
    docs.reserve(documents.size());
    for (const DocumentPtr& d : documents) docs.emplace_back(DocumentReference(backend, d->path), d);
    m_docs = std::make_shared<const std::vector<DocumentSnapshot>>(std::move(docs));
}

}  // namespace firestore
