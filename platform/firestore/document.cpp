#include "platform/firestore/document.h"

namespace firestore {

const Map& Document::data() const {
    if (!m_decoded.load(std::memory_order_acquire)) {
        std::call_once(m_decodeOnce, [this] {
            m_data = decodeDocument(m_stored);
            m_decoded.store(true, std::memory_order_release);
        });
    }
    return m_data;
}

std::optional<Value> Document::field(const QStringList& fieldPath, const StoredFieldPath& stored) const {
    if (m_decoded.load(std::memory_order_acquire)) {
        const Value* v = findField(m_data, fieldPath);
        return v ? std::optional<Value>(*v) : std::nullopt;
    }
    return storedField(m_stored, stored);
}

const Value* findField(const Map& data, const QStringList& fieldPath) {
    const Map* map = &data;
    const Value* found = nullptr;
    for (const QString& name : fieldPath) {
        if (!map) return nullptr;
        const auto it = map->find(name);
        if (it == map->end()) return nullptr;
        found = &it->second;
        map = found->isMap() ? &found->toMap() : nullptr;
    }
    return found;
}

}  // namespace firestore
