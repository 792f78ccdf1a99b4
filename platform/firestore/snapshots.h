#pragma once

#include "platform/firestore/document.h"
#include "platform/firestore/query_result.h"
#include "platform/firestore/references.h"

#include <mutex>
#include <vector>

namespace firestore {

// A document as read. The reference is made when asked for: a snapshot of a document that exists
// keeps no path of its own (its document's is the same), so that a result of thousands of documents
// neither copies nor later releases a path for each.
class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(const DocumentReference& reference, DocumentPtr document);
    // A document found (not nullptr), or the one missing at path.
    DocumentSnapshot(std::shared_ptr<Backend> backend, DocumentPtr document);
    DocumentSnapshot(std::shared_ptr<Backend> backend, QString missingPath);

    QString id() const;
    const QString& path() const { return m_document ? m_document->path : m_missingPath; }
    DocumentReference reference() const;
    bool exists() const { return m_document != nullptr; }
    const Map& data() const;  // empty when the document does not exist
    // The top-level fields read straight from the stored form, neither building nor keeping the
    // document's map (a list reads a few keys of thousands of documents once); nullopt for a
    // document without a stored form, or one that does not exist: read data() instead.
    struct StoredFields {
        DocumentPtr document;  // holds the stored bytes that the names view
        FieldList fields;
    };
    std::optional<StoredFields> storedFieldList() const;
    Value get(const QString& fieldPath) const;  // null when absent

    // The same document with the same data (or both missing).
    bool operator==(const DocumentSnapshot& o) const;

private:
    friend class QuerySnapshot;  // drops thousands of them at once

    std::shared_ptr<Backend> m_backend;
    DocumentPtr m_document;
    QString m_missingPath;  // null when the document exists
};

// One change of a live query's result since its previous snapshot, as the cloud client gives it:
// applied in order to the previous snapshot's documents, the changes give this snapshot's.
// oldIndex is the document's place before the change (-1 when added), newIndex after it (-1 when
// removed); a modified document whose place changed has both. Removals come first, then
// additions, then modifications, each in the query's order. The first snapshot of a listener and
// the snapshot of a one-shot read add every document.
class DocumentChange {
public:
    using Type = ChangeType;
    DocumentChange(Type type, DocumentSnapshot doc, qsizetype oldIndex, qsizetype newIndex)
        : m_type(type), m_doc(std::move(doc)), m_oldIndex(oldIndex), m_newIndex(newIndex) {}

    Type type() const { return m_type; }
    const DocumentSnapshot& doc() const { return m_doc; }  // the new version; the last one when removed
    qsizetype oldIndex() const { return m_oldIndex; }
    qsizetype newIndex() const { return m_newIndex; }

private:
    Type m_type;
    DocumentSnapshot m_doc;
    qsizetype m_oldIndex;
    qsizetype m_newIndex;
};

// A list that shares the snapshot it comes from, so that it stays valid when that snapshot was
// a temporary (for (const auto& d : (co_await query.get()).docs()) ...).
template <class T>
class SharedList {
public:
    using const_iterator = typename std::vector<T>::const_iterator;
    SharedList(std::shared_ptr<const void> owner, const std::vector<T>& items) : m_owner(std::move(owner)), m_items(&items) {}

    const_iterator begin() const { return m_items->begin(); }
    const_iterator end() const { return m_items->end(); }
    size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    const T& operator[](size_t i) const { return (*m_items)[i]; }
    const T& at(size_t i) const { return m_items->at(i); }
    const T& front() const { return m_items->front(); }
    const T& back() const { return m_items->back(); }

private:
    std::shared_ptr<const void> m_owner;
    const std::vector<T>* m_items;
};

// A query's result. Its document and change lists are built when first asked for, so that a
// listener that follows the changes of a large result never pays for the whole list.
class QuerySnapshot {
public:
    QuerySnapshot();
    // A one-shot read: every document added.
    QuerySnapshot(const std::shared_ptr<Backend>& backend, std::vector<DocumentPtr> documents);
    // One delivery of a live query.
    QuerySnapshot(const std::shared_ptr<Backend>& backend, QueryResult result);

    SharedList<DocumentSnapshot> docs() const;
    SharedList<DocumentChange> docChanges() const;
    size_t size() const { return m_data->documents->size(); }
    bool empty() const { return m_data->documents->empty(); }

    // The same documents, in the same order, with the same data.
    bool operator==(const QuerySnapshot& o) const;

private:
    struct Data {
        ~Data();

        std::shared_ptr<Backend> backend;
        std::shared_ptr<const std::vector<DocumentPtr>> documents;
        std::vector<ResultChange> changes;
        bool everyDocumentAdded = false;
        mutable std::once_flag docsOnce, changesOnce;
        mutable std::vector<DocumentSnapshot> docs;
        mutable std::vector<DocumentChange> docChanges;
    };
    DocumentSnapshot snapshotOf(const DocumentPtr& doc) const;

    std::shared_ptr<const Data> m_data;
};

}  // namespace firestore
