/*
 * Gives access to a document's fields, decoding the stored form only when the whole map is asked
 * for. Once decoded, the map is kept and serves later reads.
 */
#include "platform/firestore/document.h"

namespace firestore {

const Map& Document::data() const {
    if (!m_decoded.load(std::memory_order_acquire)) {
        // Threads arriving together wait for a single decoding. The flag is set with release order
        // after m_data is filled, so a reader that sees it also sees the complete map.
        std::call_once(m_decodeOnce, [this] {
            m_data = decodeDocument(m_stored);
            m_decoded.store(true, std::memory_order_release);
        });
    }
    return m_data;
}

std::pair<std::optional<Value>, std::optional<Value>> Document::fields(const QStringList& first, const StoredFieldPath& storedFirst,
                                                                       const QStringList& second,
                                                                       const StoredFieldPath& storedSecond) const {
    // Two fields are read straight from the stored form here, without decoding the whole document.
    if (!m_decoded.load(std::memory_order_acquire)) return storedFields(m_stored, storedFirst, storedSecond);
    const auto at = [this](const QStringList& path) -> std::optional<Value> {
        const Value* v = path.isEmpty() ? nullptr : findField(m_data, path);
        return v ? std::optional<Value>(*v) : std::nullopt;
    };
    return {at(first), at(second)};
}

const Value* findField(const Map& data, const QStringList& fieldPath) {
    const Map* map = &data;
    const Value* found = nullptr;
    for (const QString& name : fieldPath) {
        if (!map) return nullptr;
        const auto it = map->find(name);
        if (it == map->end()) return nullptr;
        found = &it->second;
        // A value that is not a map ends the descent: in {a: {b: 1}} the path a, b finds 1, but a,
        // b, c gives nullptr. An empty path also gives nullptr.
        map = found->isMap() ? &found->toMap() : nullptr;
    }
    return found;
}

}  // namespace firestore
