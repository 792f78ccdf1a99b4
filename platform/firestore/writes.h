#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <optional>

namespace firestore {

// One write of a commit, as the batch, the transaction and the document reference give it.
struct Write {
    enum class Kind { Set, Merge, Update, Delete };
    Kind kind;
    QString path;  // a validated document path
    Map data;      // Update: keys are dotted field paths; otherwise plain keys
};

// Throws CloudError "invalid-argument" for data that no commit accepts: a field transform inside
// an array, deleteField() in a plain set or below the top of an update, an empty field name, maps
// and arrays nested deeper than the cloud database allows.
void validateWrite(const Write& write);

// The data that the write leaves on a document holding current (nullptr: missing), with server
// timestamps resolved to commitTime; nullopt when the write deletes the document. Throws
// CloudError "not-found" for an update of a missing document.
std::optional<Map> applyWrite(const Write& write, const Map* current, Timestamp commitTime);

}  // namespace firestore
