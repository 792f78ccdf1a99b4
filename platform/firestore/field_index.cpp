/*
 * Places each document in a group by one field and, inside the group, by another field and then by
 * id. Adding, removing and bulk filling all start from the same pair of values read from the
 * document, so removal finds an entry by recomputing where it was put. It therefore needs the
 * document with the indexed values it was added with, before any change. Single changes rely on
 * groups being sorted, while bulk filling leaves them unsorted until its final sort.
 */
#include "platform/firestore/field_index.h"

#include "platform/firestore/paths.h"

#include <QHash>
#include <algorithm>

namespace firestore {

FieldIndex::FieldIndex(const QString& groupField, const QString& orderField) {
    if (!groupField.isEmpty()) m_groupPath = paths::fieldPath(groupField);
    if (!orderField.isEmpty()) m_orderPath = paths::fieldPath(orderField);
    m_storedGroupPath = storedFieldPath(m_groupPath);
    m_storedOrderPath = storedFieldPath(m_orderPath);
}

std::optional<std::pair<Value, Value>> FieldIndex::place(const Document& doc) const {
    auto [group, order] = doc.fields(m_groupPath, m_storedGroupPath, m_orderPath, m_storedOrderPath);
    // An empty path means that the index has no such field, so its absence excludes nothing: a
    // null value stands in, and without a grouping field all documents share the null group.
    if ((!m_groupPath.isEmpty() && !group) || (!m_orderPath.isEmpty() && !order)) return std::nullopt;
    return std::pair(group ? std::move(*group) : Value(), order ? std::move(*order) : Value());
}

size_t FieldIndex::ValueHash::operator()(const Value& v) const {
    // Equal values (compareValues) hash alike: integers and doubles by their numeric value.
    switch (v.type()) {
    case ValueType::String: return qHash(v.toString(), QHashSeed::globalSeed());
    case ValueType::Integer:
    case ValueType::Double: {
        const double d = v.toNumber();
        // Integer 3 and double 3.0 both hash as 3.0. NaN, the one number unequal to itself, gets a
        // fixed hash because its bit patterns can differ.
        return d == d ? std::hash<double>()(d) : 0;
    }
    case ValueType::Timestamp: return std::hash<int64_t>()(v.toTimestamp().seconds) ^ size_t(v.toTimestamp().nanos);
    case ValueType::Boolean: return size_t(v.toBool());
    // Other types share one bucket per type; ValueEqual tells their values apart.
    default: return size_t(v.type());
    }
}

void FieldIndex::append(Filling& filling, const DocumentPtr& doc) {
    auto p = place(*doc);
    if (!p) return;
    auto found = filling.find(p->first);
    if (found == filling.end()) {
        // The map's nodes stay put as groups are added, so this pointer holds for the whole
        // filling. The key is copied here because the next line moves it.
        Group* group = &m_groups[p->first];
        found = filling.emplace(std::move(p->first), group).first;
    }
    found->second->push_back({std::move(p->second), doc});
}

void FieldIndex::add(const DocumentPtr& doc) {
    auto p = place(*doc);
    if (!p) return;
    Group& group = m_groups[std::move(p->first)];
    Item item{std::move(p->second), doc};
    // std::move is only a cast here, so the search still reads a complete item.
    group.insert(std::upper_bound(group.begin(), group.end(), item, ItemLess()), std::move(item));
}

void FieldIndex::remove(const DocumentPtr& doc) {
    auto p = place(*doc);
    if (!p) return;
    const auto g = m_groups.find(p->first);
    if (g == m_groups.end()) return;
    Group& group = g->second;
    const Item item{std::move(p->second), doc};
    const auto it = std::lower_bound(group.begin(), group.end(), item, ItemLess());
    // The search gives the first item not below the wanted one, which may be another document; the
    // id decides.
    if (it == group.end() || it->doc->id != doc->id) return;
    group.erase(it);
    // Dropping an emptied group lets group() answer nullptr for it.
    if (group.empty()) m_groups.erase(g);
}

const FieldIndex::Group* FieldIndex::group(const Value& value) const {
    const auto it = m_groups.find(value);
    return it == m_groups.end() ? nullptr : &it->second;
}

FieldIndex::Stretch FieldIndex::between(const Group& group, const Value* lower, const Value* upper) {
    auto first = group.begin();
    auto last = group.end();
    if (lower) {
        first = std::partition_point(first, last, [lower](const Item& i) { return compareValues(i.order, *lower) < 0; });
    }
    if (upper) {
        // Searching from first makes crossed bounds give an empty stretch. With orders 1, 3, 3, 5
        // and both bounds 3, first stops at index 1 and last at 3, which yields both 3s.
        last = std::partition_point(first, last, [upper](const Item& i) { return compareValues(i.order, *upper) <= 0; });
    }
    return {first, last};
}

}  // namespace firestore
