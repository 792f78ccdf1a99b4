#pragma once

#include "platform/firestore/level_store.h"

#include <QString>
#include <vector>

namespace firestore {

// What a look through the store of a folder found: the documents that read, and those that
// cannot be read (which an opening leaves out).
struct StoreCheck {
    size_t documents = 0;
    std::vector<LevelStore::Damaged> damaged;
};

// Reads every document of the store in folder, as an opening does. Throws CloudError
// "not-found" when the folder holds no store, and the errors of LevelStore::open() otherwise
// ("data-loss" for a store that leveldb finds corrupt or whose CURRENT file is missing,
// "unavailable" for a store in use).
StoreCheck checkStore(const QString& folder);

struct StoreRepair {
    QString keptAside;  // where the folder as it was now lies, untouched
    StoreCheck check;   // the repaired store
};

// Rebuilds the store of folder with leveldb's repair, working on a copy: the copy is repaired
// and checked, then the folder as it was is renamed aside (never deleted, never changed) and the
// copy takes its place. Refuses ("unavailable") a store in use, and "not-found" an absent
// folder; a repair that fails leaves the folder as it was.
StoreRepair repairStore(const QString& folder);

}  // namespace firestore
