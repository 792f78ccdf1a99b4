/*
 * Keeps the documents matching a query in sort order and turns changes to them into results that a
 * receiver can replay on its own copy. apply() and clear() update m_members at once and, after the
 * first delivery, note in m_touched each document's version at the last delivery and its latest
 * one. take() works out what differs, keeps the new window in m_delivered and returns nothing when
 * there is no difference. changesFrom() gives each change the index that holds once the changes
 * listed before it are applied.
 */
#include "platform/firestore/live_result.h"

#include "platform/firestore/prefetch.h"

#include <algorithm>

namespace firestore {

namespace {

// Counts of present places, for the ranks of documents while changes are applied one by one.
class PlaceCounts {
public:
    // Slot i sums the i & -i places ending at place i - 1, so slot 0 stays unused and there is one
    // slot more than places.
    explicit PlaceCounts(size_t size) : m_tree(size + 1, 0) {}

    // Marks the given places present, all at once (each place at most once).
    void fill(const std::vector<size_t>& places) {
        // Each slot takes its own count, then passes its total to its parent, which takes linear
        // time. The slots must still be zero, or older counts would be passed up twice.
        for (size_t p : places) ++m_tree[p + 1];
        for (size_t i = 1; i < m_tree.size(); ++i) {
            const size_t parent = i + (i & -i);
            if (parent < m_tree.size()) m_tree[parent] += m_tree[i];
        }
    }
    void add(size_t place, int delta) {
        for (size_t i = place + 1; i < m_tree.size(); i += i & -i) m_tree[i] += delta;
    }
    // Present places before place.
    qsizetype rank(size_t place) const {
        qsizetype n = 0;
        // rank(6) adds slot 6 (places 4 and 5) and slot 4 (places 0 to 3); place 6 itself is not
        // counted.
        for (size_t i = place; i > 0; i -= i & -i) n += m_tree[i];
        return n;
    }

private:
    std::vector<int> m_tree;
};

bool sameData(const DocumentPtr& a, const DocumentPtr& b) { return a == b || a->data() == b->data(); }

}  // namespace

LiveResult::LiveResult(const QuerySpec& spec) : m_matcher(spec), m_limit(spec.limit) {}

// The members must come in the matcher's order, because later searches bisect them. Nothing is
// noted in m_touched, so after a first delivery take() would not learn of the replacement from
// here.
void LiveResult::reset(std::vector<DocumentPtr> members) { m_members = std::move(members); }

// Returns the list's size when the path is not in it; apply() checks for that, while changesFrom()
// relies on the document being there.
size_t LiveResult::placeOf(const std::vector<DocumentPtr>& list, const DocumentPtr& doc) const {
    const auto it = std::lower_bound(list.begin(), list.end(), doc,
                                     [this](const DocumentPtr& a, const DocumentPtr& b) { return m_matcher.lessPtr(a, b); });
    if (it != list.end() && (*it)->path == doc->path) return size_t(it - list.begin());
    // Not where its values place it: a caller's version that differs from the one held.
    const auto same = std::find_if(list.begin(), list.end(), [&](const DocumentPtr& d) { return d->path == doc->path; });
    return size_t(same - list.begin());
}

void LiveResult::apply(const DocumentPtr& before, const DocumentPtr& after) {
    if (!before && !after) return;
    if (before) {
        const size_t at = placeOf(m_members, before);
        if (at < m_members.size()) m_members.erase(m_members.begin() + qsizetype(at));
    }
    if (after) {
        const auto at = std::lower_bound(m_members.begin(), m_members.end(), after,
                                         [this](const DocumentPtr& a, const DocumentPtr& b) { return m_matcher.lessPtr(a, b); });
        m_members.insert(at, after);
    }
    if (!m_delivered) return;  // the first delivery adds every member
    const QString& path = (before ? before : after)->path;
    // Only the first change since a delivery sets before, so A to B to C is kept as A to C. A
    // document that came and went in between has neither version, and take() skips it.
    const auto [it, fresh] = m_touched.try_emplace(path, Touched{before, after});
    if (!fresh) it->second.after = after;
}

void LiveResult::clear() {
    if (m_delivered) {
        for (const DocumentPtr& doc : m_members) {
            const auto [it, fresh] = m_touched.try_emplace(doc->path, Touched{doc, nullptr});
            if (!fresh) it->second.after = nullptr;
        }
    }
    m_members.clear();
}

std::vector<DocumentPtr> LiveResult::window() const {
    const size_t size = m_limit ? std::min(m_members.size(), size_t(*m_limit)) : m_members.size();
    std::vector<DocumentPtr> out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (i + kPrefetchAhead < size) prefetchShare(m_members[i + kPrefetchAhead]);
        out.push_back(m_members[i]);
    }
    return out;
}

std::optional<QueryResult> LiveResult::take() {
    auto now = std::make_shared<const std::vector<DocumentPtr>>(window());
    if (!m_delivered) {
        m_delivered = now;
        return QueryResult{std::move(now), {}, true};
    }
    if (m_touched.empty()) return std::nullopt;

    std::vector<DocumentPtr> removed, added;
    std::vector<std::pair<DocumentPtr, DocumentPtr>> modified;
    if (!m_limit) {
        // Only the touched documents can have changed.
        for (const auto& [path, t] : m_touched) {
            if (t.before && !t.after) {
                removed.push_back(t.before);
            } else if (!t.before && t.after) {
                added.push_back(t.after);
            } else if (t.before && t.after && !sameData(t.before, t.after)) {
                modified.emplace_back(t.before, t.after);
            }
        }
    } else {
        // Documents also enter and leave the window as others move: compare both windows.
        std::unordered_map<QString, DocumentPtr> before;
        // With a limit of 2 and members A, B, C, removing A turns the window A, B into B, C: C
        // counts as added although nothing touched it.
        for (const DocumentPtr& d : *m_delivered) before.emplace(d->path, d);
        for (const DocumentPtr& d : *now) {
            const auto it = before.find(d->path);
            if (it == before.end()) {
                added.push_back(d);
                continue;
            }
            if (!sameData(it->second, d)) modified.emplace_back(it->second, d);
            before.erase(it);
        }
        for (const auto& [path, d] : before) removed.push_back(d);
    }
    m_touched.clear();
    // The old window is held until the end of the call, because changesFrom() looks up the old
    // indexes in it.
    const std::shared_ptr<const std::vector<DocumentPtr>> delivered = std::exchange(m_delivered, now);
    if (removed.empty() && added.empty() && modified.empty()) return std::nullopt;
    return QueryResult{std::move(now), changesFrom(*delivered, std::move(removed), std::move(added), std::move(modified))};
}

std::vector<ResultChange> LiveResult::changesFrom(const std::vector<DocumentPtr>& delivered, std::vector<DocumentPtr> removed,
                                                  std::vector<DocumentPtr> added,
                                                  std::vector<std::pair<DocumentPtr, DocumentPtr>> modified) const {
    const auto less = [this](const DocumentPtr& a, const DocumentPtr& b) { return m_matcher.lessPtr(a, b); };
    // Every version that takes part, old and new, gets a place in one merged order: the delivered
    // documents, and each new version just before the first delivered document it precedes.
    struct NewVersion {
        DocumentPtr doc;
        size_t beforePlace;  // in delivered, for a modification
        bool isModification;
    };
    std::vector<NewVersion> news;
    for (const DocumentPtr& d : added) news.push_back({d, 0, false});
    for (const auto& [b, a] : modified) news.push_back({a, placeOf(delivered, b), true});
    // Sorting makes precedingDelivered ascending, which the bisection in deliveredPlace and the
    // merge that fills places depend on.
    std::sort(news.begin(), news.end(), [&](const NewVersion& x, const NewVersion& y) { return less(x.doc, y.doc); });
    std::vector<size_t> precedingDelivered(news.size());
    for (size_t j = 0; j < news.size(); ++j) {
        precedingDelivered[j] = size_t(std::lower_bound(delivered.begin(), delivered.end(), news[j].doc, less) - delivered.begin());
    }
    const auto deliveredPlace = [&](size_t i) {
        return i + size_t(std::upper_bound(precedingDelivered.begin(), precedingDelivered.end(), i) - precedingDelivered.begin());
    };
    // With A, C delivered and B added, precedingDelivered is 1, so B gets place 1; A keeps place 0
    // and C moves to 1 + 1 = 2.
    const auto newPlace = [&](size_t j) { return precedingDelivered[j] + j; };

    PlaceCounts present(delivered.size() + news.size());
    std::vector<size_t> places(delivered.size());
    for (size_t i = 0, j = 0; i < delivered.size(); ++i) {
        while (j < precedingDelivered.size() && precedingDelivered[j] <= i) ++j;
        places[i] = i + j;
    }
    present.fill(places);

    std::vector<ResultChange> changes;
    changes.reserve(removed.size() + news.size());
    std::vector<std::pair<size_t, DocumentPtr>> removals;
    for (const DocumentPtr& d : removed) removals.emplace_back(placeOf(delivered, d), d);
    std::sort(removals.begin(), removals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Removing A and B from A, B, C reports index 0 twice, as B has moved up by then.
    for (const auto& [at, doc] : removals) {
        const size_t place = deliveredPlace(at);
        changes.push_back({ChangeType::Removed, doc, present.rank(place), -1});
        present.add(place, -1);
    }
    // Additions come before modifications, so their indexes still count the old versions of
    // modified documents.
    for (size_t j = 0; j < news.size(); ++j) {
        if (news[j].isModification) continue;
        present.add(newPlace(j), 1);
        changes.push_back({ChangeType::Added, news[j].doc, -1, present.rank(newPlace(j))});
    }
    for (size_t j = 0; j < news.size(); ++j) {
        if (!news[j].isModification) continue;
        const size_t old = deliveredPlace(news[j].beforePlace);
        // The old index is read before the new version goes in, which may land ahead of it, and
        // the new index after the old version is out. When the first of three documents moves to
        // the end, this gives 0 and 2; with the old version still counted, the new index would be
        // 3.
        const qsizetype oldIndex = present.rank(old);
        present.add(old, -1);
        present.add(newPlace(j), 1);
        changes.push_back({ChangeType::Modified, news[j].doc, oldIndex, present.rank(newPlace(j))});
    }
    return changes;
}

}  // namespace firestore
