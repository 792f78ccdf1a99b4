/*
 * Decides which documents belong to a query's result and in what order. The constructor completes
 * the explicit orderings with the fields that range filters imply; matches, afterCursor and less
 * then walk that same list, so membership, cursor and sorting agree. The spec's limit is not read
 * here, so cutting the result to size is left to the caller.
 */
#include "platform/firestore/query_spec.h"

#include <algorithm>

namespace firestore {

namespace {

// Range filters never match across types: numbers compare with numbers, strings with strings.
bool sameTypeClass(const Value& a, const Value& b) {
    return a.type() == b.type() || (a.isNumber() && b.isNumber());
}

bool filterMatches(const FieldFilter& f, const Value& v) {
    switch (f.op) {
    case Op::Equal: return queryEquals(v, f.value);
    case Op::ArrayContains:
        if (!v.isArray()) return false;
        return std::any_of(v.toArray().begin(), v.toArray().end(),
                           [&](const Value& e) { return queryEquals(e, f.value); });
    default: break;
    }
    // compareValues also orders values of different types (less hands it a null for a missing
    // field), so without this test a value of another type could pass a range.
    if (!sameTypeClass(v, f.value)) return false;
    const int c = compareValues(v, f.value);
    switch (f.op) {
    case Op::Less: return c < 0;
    case Op::LessOrEqual: return c <= 0;
    case Op::Greater: return c > 0;
    case Op::GreaterOrEqual: return c >= 0;
    default: return false;
    }
}

}  // namespace

QueryMatcher::QueryMatcher(const QuerySpec& spec)
    : m_filters(spec.filters), m_order(spec.orderBys), m_startAfter(spec.startAfter) {
    // Read before the implied fields are appended: ordering by a descending with a filter b > 1
    // gives a, b and the id, all descending.
    const Direction last = m_order.empty() ? Direction::Ascending : m_order.back().direction;
    std::vector<const FieldFilter*> ranged;
    for (const FieldFilter& f : m_filters) {
        if (!isRange(f.op)) continue;
        const bool ordered = std::any_of(m_order.begin(), m_order.end(),
                                         [&](const Ordering& o) { return o.path == f.path; });
        const bool seen = std::any_of(ranged.begin(), ranged.end(),
                                      [&](const FieldFilter* r) { return r->path == f.path; });
        // Two bounds on one field, such as age >= 18 and age < 65, add it once. The pointers stay
        // valid because m_filters does not change here.
        if (!ordered && !seen) ranged.push_back(&f);
    }
    // Sorting by name keeps the result's order independent of the order in which the filters were
    // given.
    std::sort(ranged.begin(), ranged.end(), [](const FieldFilter* a, const FieldFilter* b) {
        return compareStrings(a->field, b->field) < 0;
    });
    for (const FieldFilter* f : ranged) m_order.push_back({f->field, f->path, last});
    m_idDescending = last == Direction::Descending;
    // Compared only now, because the cursor must also give values for the implied fields.
    if (m_startAfter && m_startAfter->values.size() != m_order.size()) {
        throw CloudError(QStringLiteral("invalid-argument"),
                         QStringLiteral("a cursor needs a value for each of the %1 ordered fields, not %2")
                             .arg(m_order.size())
                             .arg(m_startAfter->values.size()));
    }
}

bool QueryMatcher::matches(const Document& doc) const {
    for (const FieldFilter& f : m_filters) {
        const Value* v = findField(doc.data(), f.path);
        if (!v || !filterMatches(f, *v)) return false;
    }
    for (const Ordering& o : m_order) {
        if (!findField(doc.data(), o.path)) return false;
    }
    // afterCursor dereferences every ordered field without a null check, so it must come after the
    // loop above.
    return !m_startAfter || afterCursor(doc);
}

bool QueryMatcher::afterCursor(const Document& doc) const {
    for (size_t i = 0; i < m_order.size(); ++i) {
        const Value* v = findField(doc.data(), m_order[i].path);
        const int c = compareValues(*v, m_startAfter->values[i]);
        if (c != 0) return m_order[i].direction == Direction::Ascending ? c > 0 : c < 0;
    }
    // All ordered values are equal here. With a cursor at (5, "b") ascending, (5, "c") is after
    // it, while (5, "b") itself is not.
    const int c = compareStrings(doc.id, m_startAfter->documentId);
    return m_idDescending ? c < 0 : c > 0;
}

bool QueryMatcher::matchesRanges(const QStringList& path, const Value& value) const {
    return std::all_of(m_filters.begin(), m_filters.end(),
                       [&](const FieldFilter& f) { return !isRange(f.op) || f.path != path || filterMatches(f, value); });
}

bool QueryMatcher::less(const Document& a, const Document& b) const {
    static const Value none;
    for (const Ordering& o : m_order) {
        const Value* x = findField(a.data(), o.path);
        const Value* y = findField(b.data(), o.path);
        const int c = compareValues(x ? *x : none, y ? *y : none);
        if (c != 0) return o.direction == Direction::Ascending ? c < 0 : c > 0;
    }
    const int c = compareStrings(a.id, b.id);
    return m_idDescending ? c > 0 : c < 0;
}

}  // namespace firestore
