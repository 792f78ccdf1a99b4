#pragma once

#include "platform/firestore/value.h"

#include <QStringList>
#include <memory>

namespace firestore {

// One stored document. Immutable once stored: every write makes a new one, so snapshots share
// documents instead of copying them, and a transaction can tell a changed document by identity.
struct Document {
    QString path;
    QString id;  // the last segment of path
    Map data;
};
using DocumentPtr = std::shared_ptr<const Document>;

// The value at a field path inside data, or nullptr when any step is missing or not a map.
const Value* findField(const Map& data, const QStringList& fieldPath);

}  // namespace firestore
