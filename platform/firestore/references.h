#pragma once

#include "platform/async/stream.h"
#include "platform/firestore/query_spec.h"

#include <memory>
#include <qcoro/qcorotask.h>

namespace firestore {

class Backend;
class CollectionReference;
class DocumentSnapshot;
class QuerySnapshot;

class SetOptions {
public:
    // Writes only the given keys, merging maps entry by entry; other stored keys stay.
    static SetOptions merge() {
        SetOptions o;
        o.m_merge = true;
        return o;
    }
    bool isMerge() const { return m_merge; }

private:
    bool m_merge = false;
};

// One document's place in the database. Every operation is a task: the write is applied at once
// (in call order), and the caller resumes on a later turn of the event loop.
class DocumentReference {
public:
    DocumentReference() = default;
    DocumentReference(std::shared_ptr<Backend> backend, QString path);  // path: a valid document path

    QString id() const;
    const QString& path() const { return m_path; }
    CollectionReference parent() const;
    CollectionReference collection(const QString& path) const;

    QCoro::Task<DocumentSnapshot> get() const;
    QCoro::Task<> set(const Map& data, SetOptions options = {}) const;
    // Keys may be dotted field paths ("a.b"). Fails "not-found" when the document is missing.
    QCoro::Task<> update(const Map& data) const;
    // Deletes the document; deleting a missing one succeeds.
    QCoro::Task<> remove() const;
    async::Stream<DocumentSnapshot> snapshots() const;

    bool operator==(const DocumentReference& o) const { return m_path == o.m_path; }

private:
    friend class DocumentSnapshot;  // keeps the backend without the path

    std::shared_ptr<Backend> m_backend;
    QString m_path;
};

class Query {
public:
    Query() = default;

    Query where(const QString& field, Op op, Value value) const;
    Query orderBy(const QString& field, Direction direction = Direction::Ascending) const;
    Query limit(int64_t n) const;
    // The result starts just after the position of a document whose ordered fields hold values
    // (one for each: the order-bys, then any range-filtered field not ordered, in the result's
    // order) and whose id is documentId, as a cloud cursor taken from that document's snapshot.
    // Given after the query's filters and orderings.
    Query startAfter(std::vector<Value> values, const QString& documentId) const;

    QCoro::Task<QuerySnapshot> get() const;
    async::Stream<QuerySnapshot> snapshots() const;
    // The number of matching documents, counted without reading them to the caller.
    QCoro::Task<int64_t> count() const;

    const QuerySpec& spec() const { return m_spec; }

protected:
    Query(std::shared_ptr<Backend> backend, QuerySpec spec);

    std::shared_ptr<Backend> m_backend;
    QuerySpec m_spec;
};

class CollectionReference : public Query {
public:
    CollectionReference() = default;
    CollectionReference(std::shared_ptr<Backend> backend, const QString& path);  // a valid collection path

    QString id() const;
    const QString& path() const { return m_spec.collectionPath; }
    DocumentReference doc() const;  // under a new automatic id
    DocumentReference doc(const QString& id) const;
    QCoro::Task<DocumentReference> add(const Map& data) const;
};

}  // namespace firestore
