#include "platform/firestore/field_index.h"

#include "platform/firestore/paths.h"

namespace firestore {

FieldIndex::FieldIndex(const QString& groupField, const QString& orderField)
    : m_groupField(groupField), m_orderField(orderField) {
    if (!groupField.isEmpty()) m_groupPath = paths::fieldPath(groupField);
    if (!orderField.isEmpty()) m_orderPath = paths::fieldPath(orderField);
    m_storedGroupPath = storedFieldPath(m_groupPath);
    m_storedOrderPath = storedFieldPath(m_orderPath);
}

std::optional<std::pair<Value, FieldIndex::Key>> FieldIndex::place(const Document& doc) const {
    std::optional<Value> group, order;
    if (!m_groupPath.isEmpty() && !(group = doc.field(m_groupPath, m_storedGroupPath))) return std::nullopt;
    if (!m_orderPath.isEmpty() && !(order = doc.field(m_orderPath, m_storedOrderPath))) return std::nullopt;
    return std::pair(group ? std::move(*group) : Value(), Key(order ? std::move(*order) : Value(), doc.id));
}

void FieldIndex::add(const DocumentPtr& doc) {
    if (auto p = place(*doc)) m_groups[p->first].emplace(std::move(p->second), doc);
}

void FieldIndex::remove(const DocumentPtr& doc) {
    const auto p = place(*doc);
    if (!p) return;
    const auto group = m_groups.find(p->first);
    if (group == m_groups.end()) return;
    group->second.erase(p->second);
    if (group->second.empty()) m_groups.erase(group);
}

const FieldIndex::Group* FieldIndex::group(const Value& value) const {
    const auto it = m_groups.find(value);
    return it == m_groups.end() ? nullptr : &it->second;
}

}  // namespace firestore
