#pragma once

#include "platform/firestore/level_store.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace firestore {

// What a look through the store of a folder found: the documents that read, and those that
// cannot be read (which an opening leaves out).
struct StoreCheck {
    size_t documents = 0;
    std::vector<LevelStore::Damaged> damaged;
};

// Opens the store in folder as the program does, with every check of an opening, and reads every
// document. Throws CloudError "not-found" when the folder holds no store, and the errors of
// LevelStore::open() otherwise ("data-loss" for a store that the program refuses, "unavailable"
// for a store in use).
StoreCheck checkStore(const QString& folder);

// A document of the damaged store that the repaired one does not hold as it was.
struct LostDocument {
    QString path;
    QString why;
};

struct StoreRepair {
    QString keptAside;  // where the folder as it was now lies, untouched
    StoreCheck check;   // the repaired store
    // What the damaged store held, as far as its files can be read, that the repaired store
    // lacks, holds in an earlier version, or holds although it was deleted; by path.
    std::vector<LostDocument> lost;
    // The parts of the damaged store that could not be read at all: what they held cannot be named.
    QStringList unreadable;
};

// Rebuilds the store of folder on a copy: the copy's logs keep the records whose checksums hold,
// leveldb's repair rebuilds it keeping only what its checksums verify, and it must then pass the
// program's own opening. The folder as it was is then renamed aside (never deleted, never
// changed) and the copy takes its place. Refuses ("unavailable") a store in use, and "not-found"
// an absent folder; a repair that fails leaves the folder as it was.
StoreRepair repairStore(const QString& folder);

}  // namespace firestore
