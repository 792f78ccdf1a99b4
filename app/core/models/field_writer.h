#pragma once

#include "app/core/models/record_time.h"
#include "platform/firestore/value.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

// Conversions shared by the records' writers.

inline firestore::Array textArray(const QStringList& texts) {
    return firestore::Array(texts.begin(), texts.end());
}

inline firestore::Array mapArray(const QList<firestore::Map>& maps) {
    return firestore::Array(maps.begin(), maps.end());
}

// Writes the key only when the optional holds a value: writers leave absent optionals out.
template <class T>
void putIfSet(firestore::Map& out, const QString& key, const std::optional<T>& v) {
    if (!v) return;
    if constexpr (std::is_same_v<T, QStringList>) {
        out[key] = textArray(*v);
    } else if constexpr (std::is_same_v<T, RecordTime>) {
        out[key] = v->stamp;
    } else {
        out[key] = *v;
    }
}
