#pragma once

#include "platform/firestore/value.h"

#include <QString>

// Reads of catalogue entries (services, packs, option choices) that older data may have written
// with other types: a value of another type reads as absent instead of failing the entry.
namespace LooseFields {

// The value under the key, or nullptr when it is absent or null.
inline const firestore::Value* entryOf(const firestore::Map& map, const QString& key) {
    const auto it = map.find(key);
    return it == map.end() || it->second.isNull() ? nullptr : &it->second;
}

// The text under the key; empty when it is absent or not a text.
inline QString textOf(const firestore::Map& map, const QString& key) {
    const firestore::Value* v = entryOf(map, key);
    return v && v->isString() ? v->toString() : QString();
}

// Whether the key holds true.
inline bool flag(const firestore::Map& map, const QString& key) {
    const firestore::Value* v = entryOf(map, key);
    return v && v->isBool() && v->toBool();
}

}  // namespace LooseFields
