#include "platform/firestore/embedded_backend.h"

#include "platform/async/clock.h"
#include "platform/async/post.h"
#include "platform/firestore/level_store.h"
#include "platform/firestore/paths.h"

#include <algorithm>
#include <optional>

namespace firestore {

namespace {

bool sameDocument(const DocumentPtr& a, const DocumentPtr& b) {
    if (a == b) return true;
    return a && b && a->path == b->path && a->data == b->data;
}

}  // namespace

// One live query or document. Delivery happens from the event loop (flush), only when the
// result differs from the one delivered last.
struct EmbeddedBackend::Listener {
    virtual ~Listener() = default;
    virtual void deliver() = 0;
    bool scheduled = false;
    bool stopped = false;
};

struct EmbeddedBackend::QueryListener final : Listener {
    QueryListener(const QuerySpec& s, std::function<void(const std::vector<DocumentPtr>&)> r)
        : spec(s), matcher(s), onResult(std::move(r)) {}

    // Follows one changed document; true when the full (unlimited) result changed.
    bool apply(const DocumentPtr& old, const DocumentPtr& now) {
        bool changed = false;
        const auto byOrder = [this](const DocumentPtr& a, const DocumentPtr& b) { return matcher.lessPtr(a, b); };
        if (old && matcher.matches(*old)) {
            const auto it = std::lower_bound(matched.begin(), matched.end(), old, byOrder);
            if (it != matched.end() && (*it)->path == old->path) {
                matched.erase(it);
                changed = true;
            }
        }
        if (now && matcher.matches(*now)) {
            matched.insert(std::lower_bound(matched.begin(), matched.end(), now, byOrder), now);
            changed = true;
        }
        return changed;
    }

    // The result as delivered: the first documents up to the limit.
    std::vector<DocumentPtr> window() const {
        const size_t n = spec.limit ? std::min<size_t>(matched.size(), size_t(*spec.limit)) : matched.size();
        return {matched.begin(), matched.begin() + qsizetype(n)};
    }

    void deliver() override {
        std::vector<DocumentPtr> result = window();
        if (delivered && std::equal(result.begin(), result.end(), delivered->begin(), delivered->end(), sameDocument)) {
            return;
        }
        delivered = result;
        onResult(result);
    }

    QuerySpec spec;
    QueryMatcher matcher;
    std::function<void(const std::vector<DocumentPtr>&)> onResult;
    std::vector<DocumentPtr> matched;  // every matching document, in result order
    std::optional<std::vector<DocumentPtr>> delivered;
};

struct EmbeddedBackend::DocumentListener final : Listener {
    void deliver() override {
        if (delivered && sameDocument(*delivered, current)) return;
        delivered = current;
        onResult(current);
    }

    QString path;
    DocumentPtr current;
    std::optional<DocumentPtr> delivered;
    std::function<void(const DocumentPtr&)> onResult;
};

std::optional<std::pair<Value, EmbeddedBackend::FieldIndex::Key>> EmbeddedBackend::FieldIndex::place(const Document& doc) const {
    const Value* group = groupPath.isEmpty() ? nullptr : findField(doc.data, groupPath);
    const Value* order = orderPath.isEmpty() ? nullptr : findField(doc.data, orderPath);
    if ((!groupPath.isEmpty() && !group) || (!orderPath.isEmpty() && !order)) return std::nullopt;
    return std::pair(group ? *group : Value(), Key(order ? *order : Value(), doc.id));
}

void EmbeddedBackend::FieldIndex::add(const DocumentPtr& doc) {
    if (auto p = place(*doc)) groups[p->first].emplace(std::move(p->second), doc);
}

void EmbeddedBackend::FieldIndex::remove(const DocumentPtr& doc) {
    const auto p = place(*doc);
    if (!p) return;
    const auto group = groups.find(p->first);
    if (group == groups.end()) return;
    group->second.erase(p->second);
    if (group->second.empty()) groups.erase(group);
}

EmbeddedBackend::EmbeddedBackend(std::unique_ptr<LevelStore> store) : m_store(std::move(store)) {}

EmbeddedBackend::~EmbeddedBackend() = default;

std::shared_ptr<EmbeddedBackend> EmbeddedBackend::inMemory() {
    return std::shared_ptr<EmbeddedBackend>(new EmbeddedBackend(nullptr));
}

std::shared_ptr<EmbeddedBackend> EmbeddedBackend::open(const QString& folder) {
    std::shared_ptr<EmbeddedBackend> backend(new EmbeddedBackend(LevelStore::open(folder)));
    backend->m_store->load([&backend](QString path, Map data) {
        const QString id = paths::lastSegment(path);
        auto doc = std::make_shared<const Document>(Document{path, id, std::move(data)});
        auto& docs = backend->m_collections[paths::parent(path)].docs;
        docs.emplace_hint(docs.end(), id, std::move(doc));
    });
    return backend;
}

DocumentPtr EmbeddedBackend::find(const QString& path) const {
    const auto c = m_collections.find(paths::parent(path));
    if (c == m_collections.end()) return nullptr;
    const auto d = c->second.docs.find(paths::lastSegment(path));
    return d == c->second.docs.end() ? nullptr : d->second;
}

void EmbeddedBackend::throwIfFailing(const std::vector<QString>& paths) {
    for (auto f = m_failures.begin(); f != m_failures.end(); ++f) {
        const QString prefix = f->first;
        if (std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return paths::isUnder(p, prefix); })) {
            const QString code = f->second;
            m_failures.erase(f);
            throw CloudError(code, QStringLiteral("injected failure under %1").arg(prefix));
        }
    }
}

void EmbeddedBackend::countReads(const QString& collection, const std::vector<DocumentPtr>& docs) {
    ++m_reads[collection];
    for (const DocumentPtr& d : docs) ++m_reads[d->path];
}

DocumentPtr EmbeddedBackend::lookup(const QString& path) {
    if (!m_failures.empty()) throwIfFailing({path});
    ++m_reads[path];
    return find(path);
}

namespace {

// The tightest bounds that the range filters on one field put on its value.
struct Bounds {
    const Value* lower = nullptr;
    const Value* upper = nullptr;
};

Bounds boundsOf(const std::vector<FieldFilter>& filters, const QStringList& path) {
    Bounds b;
    for (const FieldFilter& f : filters) {
        if (!isRange(f.op) || f.path != path) continue;
        const bool below = f.op == Op::Less || f.op == Op::LessOrEqual;
        const Value*& bound = below ? b.upper : b.lower;
        if (!bound || (compareValues(f.value, *bound) < 0) == below) bound = &f.value;
    }
    return b;
}

}  // namespace

std::vector<DocumentPtr> EmbeddedBackend::execute(const QuerySpec& spec, bool applyLimit) {
    std::vector<DocumentPtr> result;
    const auto c = m_collections.find(spec.collectionPath);
    if (c != m_collections.end()) {
        Collection& coll = c->second;
        const QueryMatcher matcher(spec);
        const auto firstRange = std::find_if(spec.filters.begin(), spec.filters.end(),
                                             [](const FieldFilter& f) { return isRange(f.op); });
        const QStringList orderPath = firstRange != spec.filters.end() ? firstRange->path : QStringList();
        const QString orderField = firstRange != spec.filters.end() ? firstRange->field : QString();

        // Every equality filter (or none, for a range alone) names an index; the smallest
        // group among them holds every candidate.
        std::vector<const FieldFilter*> groupings;
        for (const FieldFilter& f : spec.filters) {
            if (f.op == Op::Equal) groupings.push_back(&f);
        }
        if (groupings.empty() && !orderPath.isEmpty()) groupings.push_back(nullptr);
        const FieldIndex::Group* candidates = nullptr;
        bool none = false;
        for (const FieldFilter* f : groupings) {
            auto [idx, created] = coll.indexes.try_emplace((f ? f->field : QString()) + u'|' + orderField);
            FieldIndex& index = idx->second;
            if (created) {
                if (f) index.groupPath = f->path;
                index.orderPath = orderPath;
                for (const auto& [id, doc] : coll.docs) index.add(doc);
            }
            const auto group = index.groups.find(f ? f->value : Value());
            if (group == index.groups.end()) {
                none = true;
                break;
            }
            if (!candidates || group->second.size() < candidates->size()) candidates = &group->second;
        }
        const auto take = [&](const DocumentPtr& doc) {
            if (matcher.matches(*doc)) result.push_back(doc);
        };
        if (!none && candidates) {
            const Bounds bounds = boundsOf(spec.filters, orderPath);
            auto it = bounds.lower ? candidates->lower_bound({*bounds.lower, QString()}) : candidates->begin();
            for (; it != candidates->end(); ++it) {
                if (bounds.upper && compareValues(it->first.first, *bounds.upper) > 0) break;
                take(it->second);
            }
        } else if (!none) {
            for (const auto& [id, doc] : coll.docs) take(doc);
        }
        std::sort(result.begin(), result.end(),
                  [&matcher](const DocumentPtr& a, const DocumentPtr& b) { return matcher.lessPtr(a, b); });
        if (applyLimit && spec.limit && result.size() > size_t(*spec.limit)) result.resize(size_t(*spec.limit));
    }
    if (!m_failures.empty()) {
        std::vector<QString> touched{spec.collectionPath};
        for (const DocumentPtr& d : result) touched.push_back(d->path);
        throwIfFailing(touched);
    }
    return result;
}

std::vector<DocumentPtr> EmbeddedBackend::runQuery(const QuerySpec& spec) {
    auto result = execute(spec, true);
    countReads(spec.collectionPath, result);
    return result;
}

int64_t EmbeddedBackend::runCount(const QuerySpec& spec) {
    const auto result = execute(spec, true);
    ++m_reads[spec.collectionPath];
    return int64_t(result.size());
}

void EmbeddedBackend::commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads) {
    if (writes.size() > kMaxWritesPerCommit) {
        throw CloudError(QStringLiteral("invalid-argument"),
                         QStringLiteral("a commit may hold at most %1 writes, not %2")
                             .arg(kMaxWritesPerCommit)
                             .arg(writes.size()));
    }
    for (const Write& w : writes) validateWrite(w);
    if (!m_failures.empty()) {
        std::vector<QString> touched;
        for (const Write& w : writes) touched.push_back(w.path);
        throwIfFailing(touched);
    }
    for (const ReadVersion& r : reads) {
        if (find(r.path) != r.seen) {
            throw CloudError(QStringLiteral("aborted"), QStringLiteral("%1 changed after it was read").arg(r.path));
        }
    }

    // Every write is applied to a staged copy first, so that a failing one leaves nothing behind.
    const Timestamp now = Timestamp::fromDateTime(async::Clock::instance().now());
    std::map<QString, DocumentPtr> staged;
    for (const Write& w : writes) {
        const auto s = staged.find(w.path);
        const DocumentPtr current = s != staged.end() ? s->second : find(w.path);
        std::optional<Map> data = applyWrite(w, current ? &current->data : nullptr, now);
        staged[w.path] = data ? std::make_shared<const Document>(Document{w.path, paths::lastSegment(w.path), std::move(*data)})
                              : nullptr;
    }
    if (m_store) m_store->write(staged);
    for (const auto& [path, doc] : staged) replace(path, doc);
}

void EmbeddedBackend::replace(const QString& path, const DocumentPtr& doc) {
    const QString collectionPath = paths::parent(path);
    Collection& coll = m_collections[collectionPath];
    const QString id = paths::lastSegment(path);
    DocumentPtr old;
    if (const auto it = coll.docs.find(id); it != coll.docs.end()) {
        old = it->second;
        if (doc) {
            it->second = doc;
        } else {
            coll.docs.erase(it);
        }
    } else if (doc) {
        coll.docs.emplace(id, doc);
    }
    if (!old && !doc) return;
    for (auto& [field, index] : coll.indexes) {
        if (old) index.remove(old);
        if (doc) index.add(doc);
    }
    if (const auto ls = m_queryListeners.find(collectionPath); ls != m_queryListeners.end()) {
        for (const auto& l : ls->second) {
            if (l->apply(old, doc)) schedule(l);
        }
    }
    if (const auto ls = m_documentListeners.find(path); ls != m_documentListeners.end()) {
        for (const auto& l : ls->second) {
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
    if (!m_flushPosted) {
        m_flushPosted = true;
        async::post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->flush();
        });
    }
}

void EmbeddedBackend::flush() {
    m_flushPosted = false;
    const auto due = std::move(m_due);
    m_due.clear();
    for (const auto& weak : due) {
        const auto listener = weak.lock();
        if (!listener) continue;
        listener->scheduled = false;
        if (!listener->stopped) listener->deliver();
    }
}

namespace {

// A listener whose first read failed: its error, from the event loop, unless stopped first.
Backend::Stop failLater(const CloudError& error, std::function<void(const CloudError&)> onError) {
    auto alive = std::make_shared<bool>(true);
    async::post([alive, error, onError = std::move(onError)] {
        if (*alive && onError) onError(error);
    });
    return [alive] { *alive = false; };
}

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
        listener->current = lookup(path);
    } catch (const CloudError& e) {
        return failLater(e, std::move(onError));
    }
    m_documentListeners[path].push_back(listener);
    schedule(listener);
    return [weakSelf = weak_from_this(), weak = std::weak_ptr(listener)] {
        const auto l = weak.lock();
        if (!l) return;
        l->stopped = true;
        if (const auto self = weakSelf.lock()) eraseListener(self->m_documentListeners, l->path, l);
    };
}

Backend::Stop EmbeddedBackend::listenQuery(const QuerySpec& spec,
                                           std::function<void(const std::vector<DocumentPtr>&)> onResult,
                                           std::function<void(const CloudError&)> onError) {
    auto listener = std::make_shared<QueryListener>(spec, std::move(onResult));
    try {
        listener->matched = execute(spec, false);
    } catch (const CloudError& e) {
        return failLater(e, std::move(onError));
    }
    countReads(spec.collectionPath, listener->window());
    m_queryListeners[spec.collectionPath].push_back(listener);
    schedule(listener);
    return [weakSelf = weak_from_this(), weak = std::weak_ptr(listener)] {
        const auto l = weak.lock();
        if (!l) return;
        l->stopped = true;
        if (const auto self = weakSelf.lock()) eraseListener(self->m_queryListeners, l->spec.collectionPath, l);
    };
}

int EmbeddedBackend::listenerCount() const {
    size_t n = 0;
    for (const auto& [key, ls] : m_queryListeners) n += ls.size();
    for (const auto& [key, ls] : m_documentListeners) n += ls.size();
    return int(n);
}

void EmbeddedBackend::failNext(const QString& pathPrefix, const QString& code) {
    m_failures.emplace_back(pathPrefix, code);
}

size_t EmbeddedBackend::documentCount() const {
    size_t n = 0;
    for (const auto& [path, coll] : m_collections) n += coll.docs.size();
    return n;
}

}  // namespace firestore
