#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <map>
#include <optional>

// Changes to some keys of a stored map: each key either set to a value or removed. A form that
// edits a list entry hands over such a patch, so that the write applies to the entry as stored at
// that moment and every key the form did not change keeps its stored value.
class MapPatch {
public:
    void set(const QString& key, firestore::Value value) { m_changes[key] = std::move(value); }
    void remove(const QString& key) { m_changes[key] = std::nullopt; }

    bool isEmpty() const { return m_changes.empty(); }
    const std::map<QString, std::optional<firestore::Value>>& changes() const { return m_changes; }

    // Applies the changes to map; returns whether the map is now different.
    bool applyTo(firestore::Map& map) const {
        bool changed = false;
        for (const auto& [key, value] : m_changes) {
            const auto it = map.find(key);
            if (!value) {
                if (it == map.end()) continue;
                map.erase(it);
                changed = true;
            } else if (it == map.end() || !(it->second == *value)) {
                map[key] = *value;
                changed = true;
            }
        }
        return changed;
    }

private:
    std::map<QString, std::optional<firestore::Value>> m_changes;
};
