/*
 * Holds documents in memory by collection and answers lookups, queries, counts and live listeners
 * from there, with an optional LevelStore behind it. Queries run through scan(), which picks an
 * index group and narrows it to a range. commit() checks and stages its writes, stores them, and
 * then has replace() bring documents, indexes and listeners up to date together. Listeners touched
 * on the way are gathered in m_due, and flush() calls them later from the event loop, so no
 * callback runs inside a commit. One thread changes this state.
 */
#include "platform/firestore/embedded_backend.h"

#include "platform/async/clock.h"
#include "platform/async/post.h"
#include "platform/async/slices.h"
#include "platform/firestore/document_limits.h"
#include "platform/firestore/live_result.h"
#include "platform/firestore/paths.h"
#include "platform/firestore/prefetch.h"

#include <QDebug>
#include <algorithm>
#include <optional>

namespace firestore {

namespace {

// Reads of this many documents or more are shared among threads.
constexpr size_t kLookupSlice = 2048;

// The zero character keeps the two names apart: "a" with "bc" and "ab" with "c" get different
// keys. An empty groupField belongs to an index that only orders.
QString indexKey(const QString& groupField, const QString& orderField) { return groupField + QChar(u'\0') + orderField; }

// The tightest bounds that the range filters on one field put on its value.
struct Bounds {
    // Both point into the query's filters or its cursor, so they live no longer than the query.
    // Null leaves that side open.
    const Value* lower = nullptr;
    const Value* upper = nullptr;
};

Bounds boundsOf(const std::vector<FieldFilter>& filters, const QStringList& path) {
    Bounds b;
    if (path.isEmpty()) return b;
    for (const FieldFilter& f : filters) {
        if (!isRange(f.op) || f.path != path) continue;
        const bool below = f.op == Op::Less || f.op == Op::LessOrEqual;
        // A reference to the pointer, so that assigning to bound below changes b.
        const Value*& bound = below ? b.upper : b.lower;
        // Keeps the tighter value: after > 3, a filter > 5 raises the lower bound to 5; after < 9,
        // a filter < 7 cuts the upper one to 7. Whether the bound itself is excluded is not kept,
        // as scan() still tests each item.
        if (!bound || (compareValues(f.value, *bound) < 0) == below) bound = &f.value;
    }
    return b;
}

}  // namespace

// One live query or document. Delivery happens from the event loop (flush), only when the
// result differs from the one delivered last.
struct EmbeddedBackend::Listener {
    virtual ~Listener() = default;
    virtual void deliver() = 0;
    // Set while the listener waits in m_due, so that several changes before a flush queue it once.
    bool scheduled = false;
    // Set by the Stop function, for a listener that flush() may already hold.
    bool stopped = false;
};

struct EmbeddedBackend::QueryListener final : Listener {
    QueryListener(const QuerySpec& s, std::function<void(const QueryResult&)> r)
        : spec(s), matcher(s), result(s), onResult(std::move(r)) {}

    // Follows one changed document; true when the result (without its limit) changed.
    bool apply(const DocumentPtr& old, const DocumentPtr& now) {
        // Each side counts only if it matches: a document entering the result has no before, one
        // leaving has no after, and one that stays has both. A change matching on neither side
        // costs only these two tests.
        const DocumentPtr before = old && matcher.matches(*old) ? old : nullptr;
        const DocumentPtr after = now && matcher.matches(*now) ? now : nullptr;
        if (!before && !after) return false;
        result.apply(before, after);
        return true;
    }

    void deliver() override {
        // Nothing is called when take() comes back empty.
        if (auto r = result.take()) onResult(*r);
    }

    QuerySpec spec;
    QueryMatcher matcher;
    LiveResult result;
    std::function<void(const QueryResult&)> onResult;
};

struct EmbeddedBackend::DocumentListener final : Listener {
    void deliver() override {
        // The first delivery always goes out, even for a missing document. Later ones are dropped
        // when the pointer is the same or when a rewritten document holds equal values.
        if (delivered && (*delivered == current || (*delivered && current && (*delivered)->data() == current->data()))) return;
        delivered = current;
        onResult(current);
    }

    QString path;
    DocumentPtr current;
    // The outer optional tells whether anything was delivered yet; a null pointer inside means
    // that the document was reported as missing.
    std::optional<DocumentPtr> delivered;
    std::function<void(const DocumentPtr&)> onResult;
};

EmbeddedBackend::EmbeddedBackend(std::unique_ptr<LevelStore> store) : m_store(std::move(store)) {}

EmbeddedBackend::~EmbeddedBackend() = default;

std::shared_ptr<EmbeddedBackend> EmbeddedBackend::inMemory() {
    return std::shared_ptr<EmbeddedBackend>(new EmbeddedBackend(nullptr));
}

std::shared_ptr<EmbeddedBackend> EmbeddedBackend::open(const QString& folder, leveldb::Env* files) {
    // Created without a store, because the callbacks below fill its collections while the store is
    // still being opened.
    std::shared_ptr<EmbeddedBackend> backend(new EmbeddedBackend(nullptr));
    EmbeddedBackend& b = *backend;
    // Documents arrive in path order: those of one collection together, by id.
    std::string lastCollection;
    // Kept between documents to save a lookup for each; it stays valid because no other collection
    // is inserted until the path moves on to the next one.
    Collection* coll = nullptr;
    b.m_store = LevelStore::open(
        folder,
        [&](std::string_view path, std::string stored) {
            const size_t slash = path.rfind('/');
            const std::string_view collectionPath = path.substr(0, slash == std::string_view::npos ? 0 : slash);
            if (!coll || collectionPath != lastCollection) {
                lastCollection = collectionPath;
                coll = &b.m_collections[QString::fromUtf8(collectionPath.data(), qsizetype(collectionPath.size()))];
            }
            // For a path without a slash, npos + 1 wraps to 0 and the whole path is the id, in the
            // collection with the empty name. find() splits paths the same way.
            const std::string_view idPart = path.substr(slash + 1);
            QString id = QString::fromUtf8(idPart.data(), qsizetype(idPart.size()));
            auto doc = std::make_shared<const Document>(QString::fromUtf8(path.data(), qsizetype(path.size())), id, std::move(stored));
            // The hint at the end makes each insertion cheap, given the path order.
            coll->docs.emplace_hint(coll->docs.end(), std::move(id), std::move(doc));
        },
        [&](const LevelStore::Damaged& d) {
            qWarning().noquote() << QStringLiteral("⚠️ Firestore: the document %1 of the store in %2 cannot be read and is left out (%3); "
                                                   "`corvane-admin check` lists such documents")
                                        .arg(d.path, folder, d.problem);
            b.m_damaged.push_back(d);
        },
        files);
    // Runs after the store is open, so that each index is built from complete collections.
    for (const IndexDefinition& def : b.m_store->indexDefinitions()) {
        Collection& c = b.m_collections[def.collectionPath];
        const auto [it, created] = c.indexes.try_emplace(indexKey(def.groupField, def.orderField), def.groupField, def.orderField);
        // A definition listed twice must not add the documents to its index again.
        if (!created) continue;
        it->second.addAll(c.docs);
    }
    return backend;
}

DocumentPtr EmbeddedBackend::find(const QString& path) const {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView whole(path);
    // Both searches use views into path, so a lookup builds no new text; the containers have to
    // accept a QStringView as key for this.
    const auto c = m_collections.find(whole.left(std::max<qsizetype>(slash, 0)));
    if (c == m_collections.end()) return nullptr;
    const auto d = c->second.docs.find(whole.mid(slash + 1));
    return d == c->second.docs.end() ? nullptr : d->second;
}

void EmbeddedBackend::throwIfFailing(const std::vector<QString>& paths) {
    for (auto f = m_failures.begin(); f != m_failures.end(); ++f) {
        // Prefix and code are copied because erase() destroys the entry before the error is built.
        // A failure is used up by the first operation that touches its prefix.
        const QString prefix = f->first;
        if (std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return paths::isUnder(p, prefix); })) {
            const QString code = f->second;
            m_failures.erase(f);
            throw CloudError(code, QStringLiteral("injected failure under %1").arg(prefix));
        }
    }
}

void EmbeddedBackend::recordRead(const QString& path) {
    if (m_countingReads) ++m_reads[path];
}

void EmbeddedBackend::recordReads(const QString& collection, const std::vector<DocumentPtr>& docs) {
    if (!m_countingReads) return;
    // A query counts once for its collection and once for each document it returned.
    ++m_reads[collection];
    for (const DocumentPtr& d : docs) ++m_reads[d->path];
}

DocumentPtr EmbeddedBackend::lookup(const QString& path) {
    // Comes before the count, so a lookup that fails is not recorded, while one that finds nothing
    // is.
    if (!m_failures.empty()) throwIfFailing({path});
    recordRead(path);
    return find(path);
}

std::vector<DocumentPtr> EmbeddedBackend::lookupAll(const std::vector<QString>& paths) {
    if (!m_failures.empty()) throwIfFailing(paths);
    // Counted here and not in the slices, because m_reads is written and the slices run on several
    // threads.
    if (m_countingReads) {
        for (const QString& path : paths) recordRead(path);
    }
    // Thousands of lookups (a year's contacts) are shared among threads: the maps are only read
    // until this returns, on the thread that alone writes them.
    std::vector<DocumentPtr> out(paths.size());
    async::runInSlices(paths.size(), kLookupSlice, [&](size_t begin, size_t end) {
        // Each slice fills only its own positions, so no lock is needed and the results keep the
        // order of paths, with null for a missing document.
        for (size_t i = begin; i < end; ++i) out[i] = find(paths[i]);
    });
    return out;
}

FieldIndex& EmbeddedBackend::indexOf(Collection& coll, const QString& collectionPath, const QString& groupField,
                                     const QString& orderField) {
    const auto [it, created] = coll.indexes.try_emplace(indexKey(groupField, orderField), groupField, orderField);
    if (created) {
        // Once in the life of a store: later openings build it while they read the documents.
        it->second.addAll(coll.docs);
        // A backend held only in memory has no store to note the definition in.
        if (m_store) {
            try {
                m_store->addIndexDefinition({collectionPath, groupField, orderField});
            } catch (const CloudError& e) {
                // Only a later opening misses it, and builds it again when a query needs it.
                qWarning().noquote() << QStringLiteral("⚠️ Firestore: the index of %1 a query needed could not be noted (%2)")
                                            .arg(collectionPath, e.message());
            }
        }
    }
    return it->second;
}

void EmbeddedBackend::scan(const QuerySpec& spec, const QueryMatcher& matcher, bool& inOrder, const Visit& visit) {
    // Has to be settled before the first visit, as execute() reads it from inside its visitor.
    inOrder = true;
    const auto c = m_collections.find(spec.collectionPath);
    if (c == m_collections.end()) return;
    Collection& coll = c->second;

    // The index orders by the query's first ordering, else by its first range-filtered field.
    QString orderField;
    QStringList orderPath;
    const auto firstRange = std::find_if(spec.filters.begin(), spec.filters.end(), [](const FieldFilter& f) { return isRange(f.op); });
    if (!spec.orderBys.empty()) {
        orderField = spec.orderBys.front().field;
        orderPath = spec.orderBys.front().path;
    } else if (firstRange != spec.filters.end()) {
        orderField = firstRange->field;
        orderPath = firstRange->path;
    }
    const std::vector<Ordering>& ordering = matcher.ordering();

    // Every equality filter (or none, for an order alone) names an index; the smallest group
    // among them holds every candidate.
    std::vector<const FieldFilter*> groupings;
    for (const FieldFilter& f : spec.filters) {
        if (f.op == Op::Equal) groupings.push_back(&f);
    }
    // The null entry stands for "no equality": the loop below then asks for the index with an
    // empty group field, and for the group of a null Value.
    if (groupings.empty() && !orderField.isEmpty()) groupings.push_back(nullptr);
    // Neither an equality, an order nor a range to use: the whole collection is walked and each
    // document tested.
    if (groupings.empty()) {
        inOrder = ordering.empty();  // by id, as the collection is
        for (const auto& [id, doc] : coll.docs) {
            if (matcher.matches(*doc) && !visit(doc)) break;
        }
        return;
    }
    const FieldIndex::Group* candidates = nullptr;
    const FieldFilter* grouping = nullptr;
    for (const FieldFilter* f : groupings) {
        const FieldIndex& index = indexOf(coll, spec.collectionPath, f ? f->field : QString(), orderField);
        const FieldIndex::Group* group = index.group(f ? f->value : Value());
        if (!group) return;  // nothing matches
        // If status == "open" holds 900 documents and owner == "x" holds 12, the 12 are scanned
        // and matches() tests their status. candidates points into an index while later rounds may
        // add another one, so coll.indexes must leave its elements in place.
        if (!candidates || group->size() < candidates->size()) {
            candidates = group;
            grouping = f;
        }
    }
    // The index alone decides when the query filters only on its two fields and orders only by
    // the second: its group holds the equality, its ordering value meets the ranges.
    const bool covered =
        !spec.startAfter &&
        std::all_of(spec.filters.begin(), spec.filters.end(),
                    [&](const FieldFilter& f) { return &f == grouping || (isRange(f.op) && f.path == orderPath); }) &&
        std::all_of(ordering.begin(), ordering.end(), [&](const Ordering& o) { return o.path == orderPath; });
    // With status == "open" and day >= 3 ordered by day, only item.order is looked at and the
    // document need not be decoded. A second equality or a start cursor brings back the full test.
    const auto matches = [&](const FieldIndex::Item& item) {
        return covered ? matcher.matchesRanges(orderPath, item.order) : matcher.matches(*item.doc);
    };

    // The index's order is the result's when the result is ordered by its field alone (then by
    // id the same way), or, without any ordering, by id.
    const bool byIndexField = ordering.size() == 1 && ordering.front().path == orderPath;
    // A range on day without an ordering yields items by day, not by id, so this is false and
    // execute() sorts. The same holds for two orderings, since the index knows only the first.
    inOrder = ordering.empty() ? orderPath.isEmpty() : byIndexField;
    // Descending counts only where the scan's order is the result's; otherwise the result is
    // sorted afterwards and the direction of the walk does not matter.
    const bool reversed = byIndexField && ordering.front().direction == Direction::Descending;
    Bounds bounds = boundsOf(spec.filters, orderPath);
    // A start cursor on the index's field: nothing before its value (in the scan's direction)
    // can follow it.
    if (spec.startAfter && !ordering.empty() && ordering.front().path == orderPath) {
        const Value& from = spec.startAfter->values.front();
        const bool descending = ordering.front().direction == Direction::Descending;
        const Value*& bound = descending ? bounds.upper : bounds.lower;
        // Ascending with day >= 3 and a cursor at 5, the lower bound rises to 5; descending with
        // day <= 9, the upper one falls to 5. Documents that share the cursor's value may remain,
        // and matcher.matches() judges them, as covered is false with a cursor.
        if (!bound || (compareValues(from, *bound) < 0) == descending) bound = &from;
    }
    const auto [first, last] = FieldIndex::between(*candidates, bounds.lower, bounds.upper);
    // A visit takes a share of each document.
    constexpr auto ahead = std::ptrdiff_t(kPrefetchAhead);
    if (!reversed) {
        for (auto it = first; it != last; ++it) {
            // The test keeps it[ahead] before last; near the end nothing is fetched ahead.
            if (last - it > ahead) prefetchShare(it[ahead].doc);
            if (matches(*it) && !visit(it->doc)) break;
        }
    } else {
        for (auto it = last; it != first;) {
            // Stepped back before use, because last lies one past the final item. The test below
            // keeps it[-ahead] from reaching before first.
            --it;
            if (it - first > ahead) prefetchShare(it[-ahead].doc);
            if (matches(*it) && !visit(it->doc)) break;
        }
    }
}

std::vector<DocumentPtr> EmbeddedBackend::execute(const QuerySpec& spec, bool applyLimit) {
    const QueryMatcher matcher(spec);
    std::vector<DocumentPtr> result;
    // SIZE_MAX stands for no limit. listenQuery() asks for the result without its limit, so that
    // its LiveResult also holds the documents behind it.
    const size_t limit = applyLimit && spec.limit ? size_t(*spec.limit) : SIZE_MAX;
    // Stops at the limit when the candidates come in the result's order.
    bool ordered = true;
    scan(spec, matcher, ordered, [&](const DocumentPtr& doc) {
        result.push_back(doc);
        // Out of order, the first ten found need not be the ten that belong in the result, so all
        // are collected, sorted and only then cut.
        return !ordered || result.size() < limit;
    });
    if (!ordered) {
        std::sort(result.begin(), result.end(), [&matcher](const DocumentPtr& a, const DocumentPtr& b) { return matcher.lessPtr(a, b); });
        if (result.size() > limit) result.resize(limit);
    }
    if (!m_failures.empty()) {
        // Checked after the scan, because an injected failure may name a document that only the
        // result reveals.
        std::vector<QString> touched{spec.collectionPath};
        for (const DocumentPtr& d : result) touched.push_back(d->path);
        throwIfFailing(touched);
    }
    return result;
}

std::vector<DocumentPtr> EmbeddedBackend::runQuery(const QuerySpec& spec) {
    auto result = execute(spec, true);
    // Reached only when execute() did not throw, so a failed query leaves no count.
    recordReads(spec.collectionPath, result);
    return result;
}

int64_t EmbeddedBackend::runCount(const QuerySpec& spec) {
    if (!m_failures.empty()) throwIfFailing({spec.collectionPath});
    const QueryMatcher matcher(spec);
    const int64_t limit = spec.limit.value_or(INT64_MAX);
    int64_t n = 0;
    bool ordered = true;
    // With a limit of 3, the third match makes 3 < 3 false and ends the scan with n at 3. Order
    // does not affect a count, so ordered is not consulted.
    scan(spec, matcher, ordered, [&](const DocumentPtr&) { return ++n < limit; });
    recordRead(spec.collectionPath);
    return n;
}

void EmbeddedBackend::commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads) {
    if (writes.size() > kMaxWritesPerCommit) {
        throw CloudError(QStringLiteral("invalid-argument"),
                         QStringLiteral("a commit may hold at most %1 writes, not %2")
                             .arg(kMaxWritesPerCommit)
                             .arg(writes.size()));
    }
    // All writes are validated before anything is staged, so one bad write refuses the whole
    // commit.
    for (const Write& w : writes) validateWrite(w);
    if (!m_failures.empty()) {
        std::vector<QString> touched;
        for (const Write& w : writes) touched.push_back(w.path);
        throwIfFailing(touched);
    }
    for (const ReadVersion& r : reads) {
        // Compares pointers, which is enough because a stored document never changes. Rewriting it
        // with equal values still counts as a change, and a null seen requires that the document
        // is still missing.
        if (find(r.path) != r.seen) {
            throw CloudError(QStringLiteral("aborted"), QStringLiteral("%1 changed after it was read").arg(r.path));
        }
    }

    // Every write is applied to a staged copy first, so that a failing one leaves nothing behind;
    // the copy is applied in memory only once the store on disk holds it.
    const Timestamp now = Timestamp::fromDateTime(async::Clock::instance().now());
    std::map<QString, LevelStore::Change> staged;
    for (const Write& w : writes) {
        const auto s = staged.find(w.path);
        // A second write to the same path builds on what the first one staged, not on the stored
        // document.
        const DocumentPtr current = s != staged.end() ? s->second.document : find(w.path);
        // A null input means that the document does not exist, and an empty result deletes it. All
        // writes share one now, so the times they set agree.
        std::optional<Map> data = applyWrite(w, current ? &current->data() : nullptr, now);
        if (data) checkDocumentLimits(w.path, *data);
        // In the stored form, as an opened store holds its documents: compact, and the same bytes
        // are written to the store on disk.
        LevelStore::Change& change = staged[w.path];
        // s was looked up before staged[] inserted the entry, so it still tells the first write to
        // this path. existed thus describes the state before the commit: creating and deleting a
        // new document in one commit leaves it false, with no document.
        if (s == staged.end()) change.existed = current != nullptr;
        change.document = data ? std::make_shared<const Document>(w.path, paths::lastSegment(w.path), encodeDocument(*data)) : nullptr;
    }
    if (m_store) m_store->write(staged);
    for (const auto& [path, change] : staged) replace(path, change.document);
}

void EmbeddedBackend::replace(const QString& path, const DocumentPtr& doc) {
    const QString collectionPath = paths::parent(path);
    Collection& coll = m_collections[collectionPath];
    const QString id = paths::lastSegment(path);
    DocumentPtr old;
    if (const auto it = coll.docs.find(id); it != coll.docs.end()) {
        // The old document is kept before its slot is overwritten or erased, since the indexes and
        // listeners below need both versions.
        old = it->second;
        if (doc) {
            it->second = doc;
        } else {
            coll.docs.erase(it);
        }
    } else if (doc) {
        coll.docs.emplace(id, doc);
    }
    // Deleting a document that was not there changes nothing, so no listener is woken.
    if (!old && !doc) return;
    for (auto& [key, index] : coll.indexes) {
        // The old version leaves before the new one enters, so an index never holds two versions
        // of a document.
        if (old) index.remove(old);
        if (doc) index.add(doc);
    }
    if (const auto ls = m_queryListeners.find(collectionPath); ls != m_queryListeners.end()) {
        for (const auto& l : ls->second) {
            // Only queues the listener. A callback run here could start or stop listeners and
            // change the list being walked.
            if (l->apply(old, doc)) schedule(l);
        }
    }
    if (const auto ls = m_documentListeners.find(path); ls != m_documentListeners.end()) {
        for (const auto& l : ls->second) {
            // Several commits before a flush leave only the latest document, which is then
            // delivered once.
            l->current = doc;
            schedule(l);
        }
    }
}

void EmbeddedBackend::schedule(const std::shared_ptr<Listener>& listener) {
    if (!listener->scheduled) {
        listener->scheduled = true;
        m_due.push_back(listener);
    }
    // One posted flush serves all listeners that fall due before it runs.
    if (!m_flushPosted) {
        m_flushPosted = true;
        // Holds the backend weakly, so a flush still waiting when the backend is destroyed does
        // nothing.
        async::post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->flush();
        });
    }
}

void EmbeddedBackend::flush() {
    // The flag and the list are reset before any callback, so that a commit made from a callback
    // queues its listeners afresh and posts another flush.
    m_flushPosted = false;
    const auto due = std::move(m_due);
    m_due.clear();
    for (const auto& weak : due) {
        // The lock keeps the listener alive through its own callback, even if that callback stops
        // it.
        const auto listener = weak.lock();
        if (!listener) continue;
        listener->scheduled = false;
        // An earlier callback of the same round may have stopped this one.
        if (!listener->stopped) listener->deliver();
    }
}

namespace {

// A listener whose first read failed: its error, from the event loop, unless stopped first.
Backend::Stop failLater(const CloudError& error, std::function<void(const CloudError&)> onError) {
    // Shared by the posted task and the Stop function, so it outlives whichever goes first.
    auto alive = std::make_shared<bool>(true);
    async::post([alive, error, onError = std::move(onError)] {
        if (*alive && onError) onError(error);
    });
    return [alive] { *alive = false; };
}

// Drops a list once it is empty, so the map names only paths that still have listeners. A key that
// is already gone is accepted.
template <class L>
void eraseListener(std::unordered_map<QString, std::vector<std::shared_ptr<L>>>& map, const QString& key,
                   const std::shared_ptr<L>& listener) {
    const auto it = map.find(key);
    if (it == map.end()) return;
    std::erase(it->second, listener);
    if (it->second.empty()) map.erase(it);
}

}  // namespace

Backend::Stop EmbeddedBackend::listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                                              std::function<void(const CloudError&)> onError) {
    auto listener = std::make_shared<DocumentListener>();
    listener->path = path;
    listener->onResult = std::move(onResult);
    try {
        // Read before registering, so that a failed listener never enters the map; its error is
        // reported through the event loop instead.
        listener->current = lookup(path);
    } catch (const CloudError& e) {
        return failLater(e, std::move(onError));
    }
    m_documentListeners[path].push_back(listener);
    // The first result also comes from the event loop, after the caller has its Stop function, and
    // even when the document is missing.
    schedule(listener);
    // Holds both weakly: the Stop function keeps neither alive and may be called after the backend
    // is gone or a second time.
    return [weakSelf = weak_from_this(), weak = std::weak_ptr(listener)] {
        const auto l = weak.lock();
        if (!l) return;
        // Set apart from the removal, because flush() may hold the listener at this moment.
        l->stopped = true;
        if (const auto self = weakSelf.lock()) eraseListener(self->m_documentListeners, l->path, l);
    };
}

Backend::Stop EmbeddedBackend::listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                                           std::function<void(const CloudError&)> onError) {
    auto listener = std::make_shared<QueryListener>(spec, std::move(onResult));
    try {
        listener->result.reset(execute(spec, false));
    } catch (const CloudError& e) {
        return failLater(e, std::move(onError));
    }
    if (m_countingReads) {
        const auto& all = listener->result.members();
        // Counts as runQuery() would: the documents within the limit, though the listener keeps
        // them all.
        const size_t n = spec.limit ? std::min(all.size(), size_t(*spec.limit)) : all.size();
        recordReads(spec.collectionPath, {all.begin(), all.begin() + qsizetype(n)});
    }
    m_queryListeners[spec.collectionPath].push_back(listener);
    schedule(listener);
    return [weakSelf = weak_from_this(), weak = std::weak_ptr(listener)] {
        const auto l = weak.lock();
        if (!l) return;
        l->stopped = true;
        // l keeps the listener alive while its own spec serves as the key to erase it by.
        if (const auto self = weakSelf.lock()) eraseListener(self->m_queryListeners, l->spec.collectionPath, l);
    };
}

int EmbeddedBackend::listenerCount() const {
    size_t n = 0;
    // Listeners leave these maps as soon as they are stopped, and failed ones never enter, so the
    // sum is of active ones.
    for (const auto& [key, ls] : m_queryListeners) n += ls.size();
    for (const auto& [key, ls] : m_documentListeners) n += ls.size();
    return int(n);
}

void EmbeddedBackend::failNext(const QString& pathPrefix, const QString& code) {
    // Entries add up: the same prefix given twice fails two operations.
    m_failures.emplace_back(pathPrefix, code);
}

size_t EmbeddedBackend::documentCount() const {
    size_t n = 0;
    for (const auto& [path, coll] : m_collections) n += coll.docs.size();
    return n;
}

}  // namespace firestore
