/*
 * Turns calls on document, collection and query handles into backend operations, and wraps the
 * answers as snapshots. A handle is just a shared backend with a path or a QuerySpec; the query
 * builder methods change a copy, so a query can be reused as the base of several others. Reads and
 * writes call the backend directly and pass its task to a small coroutine that only waits and
 * converts. Live streams instead register callbacks with the backend.
 */
#include "platform/firestore/references.h"

#include "platform/firestore/backend.h"
#include "platform/firestore/paths.h"
#include "platform/firestore/snapshots.h"

namespace firestore {

namespace {

// Not a coroutine: the backend is called before this returns, and the reference to the shared
// pointer is not needed after that. As a coroutine it could outlive the caller's pointer.
QCoro::Task<> commitOne(const std::shared_ptr<Backend>& backend, Write write) {
    std::vector<Write> writes{std::move(write)};
    return backend->commitAsync(std::move(writes));
}

// The backend's answers as the caller sees them. The backend's task is started by the caller, so
// that operations reach the backend in the order they were made.
QCoro::Task<DocumentSnapshot> documentSnapshot(DocumentReference ref, QCoro::Task<DocumentPtr> reading) {
    // ref was taken by value, so it lives in the coroutine while the read is pending, even if the
    // caller's handle is gone. A failed read throws here.
    DocumentPtr doc = co_await std::move(reading);
    co_return DocumentSnapshot(std::move(ref), std::move(doc));
}

QCoro::Task<QuerySnapshot> querySnapshot(std::shared_ptr<Backend> backend, QCoro::Task<std::vector<DocumentPtr>> reading) {
    std::vector<DocumentPtr> docs = co_await std::move(reading);
    co_return QuerySnapshot(backend, std::move(docs));
}

QCoro::Task<DocumentReference> added(DocumentReference ref, QCoro::Task<> writing) {
    // A failed write throws here, so the caller gets the reference only once the write has
    // succeeded.
    co_await std::move(writing);
    co_return ref;
}

}  // namespace

// The path is stored unchecked; whoever constructs a reference must pass a normalised document
// path.
DocumentReference::DocumentReference(std::shared_ptr<Backend> backend, QString path)
    : m_backend(std::move(backend)), m_path(std::move(path)) {}

QString DocumentReference::id() const { return paths::lastSegment(m_path); }

CollectionReference DocumentReference::parent() const { return CollectionReference(m_backend, paths::parent(m_path)); }

CollectionReference DocumentReference::collection(const QString& path) const {
    // The path is relative and may be several segments deep: under "users/u1", "posts" gives three
    // segments and is accepted, "posts/p1" gives four and throws.
    return CollectionReference(m_backend, paths::collectionPath(m_path + u'/' + path));
}

QCoro::Task<DocumentSnapshot> DocumentReference::get() const {
    return documentSnapshot(*this, m_backend->lookupAsync(m_path));
}

QCoro::Task<> DocumentReference::set(const Map& data, SetOptions options) const {
    return commitOne(m_backend, Write{options.isMerge() ? Write::Kind::Merge : Write::Kind::Set, m_path, data});
}

QCoro::Task<> DocumentReference::update(const Map& data) const {
    return commitOne(m_backend, Write{Write::Kind::Update, m_path, data});
}

QCoro::Task<> DocumentReference::remove() const { return commitOne(m_backend, Write{Write::Kind::Delete, m_path, {}}); }

async::Stream<DocumentSnapshot> DocumentReference::snapshots() const {
    // Copies are captured rather than this, so the stream can outlive the reference it came from.
    const std::shared_ptr<Backend> backend = m_backend;
    const QString path = m_path;
    return async::Stream<DocumentSnapshot>([backend, path](async::Emitter<DocumentSnapshot> out) -> std::function<void()> {
        // The listener lives inside the backend: it holds the backend only weakly.
        return backend->listenDocument(
            path,
            [out, weak = std::weak_ptr(backend), path](const DocumentPtr& doc) {
                // A strong pointer here would make the backend own itself through its listener.
                // Once the backend is gone, the event is dropped.
                if (auto b = weak.lock()) out.data(DocumentSnapshot(DocumentReference(b, path), doc));
            },
            [out](const CloudError& e) { out.error(e); });
    });
}

Query::Query(std::shared_ptr<Backend> backend, QuerySpec spec) : m_backend(std::move(backend)), m_spec(std::move(spec)) {}

Query Query::where(const QString& field, Op op, Value value) const {
    if (value.isTransform()) throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("a field transform is not a filter value"));
    Query q = *this;
    q.m_spec.filters.push_back({field, paths::fieldPath(field), op, std::move(value)});
    return q;
}

Query Query::orderBy(const QString& field, Direction direction) const {
    Query q = *this;
    q.m_spec.orderBys.push_back({field, paths::fieldPath(field), direction});
    return q;
}

Query Query::limit(int64_t n) const {
    // Zero is refused as well as negative numbers; a query without a limit leaves the field unset.
    if (n <= 0) throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("a limit must be positive, not %1").arg(n));
    Query q = *this;
    q.m_spec.limit = n;
    return q;
}

// Call this after where and orderBy: the cursor is checked against the ordering as it stands now.
// One value fits after orderBy("age"), but on a query with no ordering it throws, as one value
// meets zero ordered fields.
Query Query::startAfter(std::vector<Value> values, const QString& documentId) const {
    for (const Value& v : values) {
        if (v.isTransform()) throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("a field transform is not a cursor value"));
    }
    if (documentId.isEmpty() || documentId.contains(u'/')) {
        throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("\"%1\" is not a document id").arg(documentId));
    }
    Query q = *this;
    q.m_spec.startAfter = Cursor{std::move(values), documentId};
    // Built only for its constructor's exception.
    const QueryMatcher check(q.m_spec);  // refuses a cursor that does not fit the ordering
    return q;
}

QCoro::Task<QuerySnapshot> Query::get() const {
    return querySnapshot(m_backend, m_backend->runQueryAsync(m_spec));
}

QCoro::Task<int64_t> Query::count() const {
    return m_backend->runCountAsync(m_spec);
}

async::Stream<QuerySnapshot> Query::snapshots() const {
    const std::shared_ptr<Backend> backend = m_backend;
    const QuerySpec spec = m_spec;
    return async::Stream<QuerySnapshot>([backend, spec](async::Emitter<QuerySnapshot> out) -> std::function<void()> {
        return backend->listenQuery(
            spec,
            [out, weak = std::weak_ptr(backend)](const QueryResult& result) {
                // Weak for the same reason as in DocumentReference::snapshots.
                if (auto b = weak.lock()) out.data(QuerySnapshot(b, result));
            },
            [out](const CloudError& e) { out.error(e); });
    });
}

// Starts with no filters, orderings, limit or cursor. The path is not checked here, so callers
// must pass a normalised collection path.
CollectionReference::CollectionReference(std::shared_ptr<Backend> backend, const QString& path)
    : Query(std::move(backend), QuerySpec{path, {}, {}, {}}) {}

QString CollectionReference::id() const { return paths::lastSegment(path()); }

// A generated id has no slash, so adding it to a collection path gives a document path without
// another check.
DocumentReference CollectionReference::doc() const { return DocumentReference(m_backend, path() + u'/' + paths::autoId()); }

DocumentReference CollectionReference::doc(const QString& id) const {
    // An empty id leaves "users/", which trims to one segment and throws. "a/b/c" makes four
    // segments and is accepted as a document further down.
    return DocumentReference(m_backend, paths::documentPath(path() + u'/' + id));
}

QCoro::Task<DocumentReference> CollectionReference::add(const Map& data) const {
    // The id is chosen here, before the write, so the reference is known without waiting for the
    // backend's answer.
    DocumentReference ref = doc();
    return added(ref, commitOne(m_backend, Write{Write::Kind::Set, ref.path(), data}));
}

}  // namespace firestore
