#pragma once

#include "platform/firestore/document.h"
#include "platform/firestore/references.h"

#include <vector>

namespace firestore {

class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(DocumentReference reference, DocumentPtr document)
        : m_reference(std::move(reference)), m_document(std::move(document)) {}

    QString id() const { return m_reference.id(); }
    const DocumentReference& reference() const { return m_reference; }
    bool exists() const { return m_document != nullptr; }
    const Map& data() const;  // empty when the document does not exist
    Value get(const QString& fieldPath) const;  // null when absent

    // The same document with the same data (or both missing).
    bool operator==(const DocumentSnapshot& o) const;

private:
    DocumentReference m_reference;
    DocumentPtr m_document;
};

class QuerySnapshot {
public:
    QuerySnapshot();
    QuerySnapshot(const std::shared_ptr<Backend>& backend, const std::vector<DocumentPtr>& documents);

    const std::vector<DocumentSnapshot>& docs() const& { return *m_docs; }
    // A temporary snapshot hands out its own copy, so `for (auto& d : query.get().docs())`
    // never walks a list freed with the snapshot.
    std::vector<DocumentSnapshot> docs() && { return *m_docs; }
    size_t size() const { return m_docs->size(); }
    bool empty() const { return m_docs->empty(); }

    // The same documents, in the same order, with the same data.
    bool operator==(const QuerySnapshot& o) const { return m_docs == o.m_docs || *m_docs == *o.m_docs; }

private:
    std::shared_ptr<const std::vector<DocumentSnapshot>> m_docs;
};

}  // namespace firestore
