#pragma once

#include "platform/firestore/document.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace leveldb {
class DB;
}

namespace firestore {

// The embedded backend's store on disk: one leveldb database per data folder, one key per
// document. leveldb's lock file keeps a second process out of a store that is in use.
class LevelStore {
public:
    // Throws CloudError "unavailable" when the store is in use or cannot be opened, "data-loss"
    // when it is corrupt.
    static std::unique_ptr<LevelStore> open(const QString& folder);
    ~LevelStore();

    // Every stored document, in path order. Throws "data-loss" for one that cannot be read.
    void load(const std::function<void(QString path, Map data)>& visit) const;

    // Writes the new state of each changed document (nullptr: deleted) as one atomic batch.
    void write(const std::map<QString, DocumentPtr>& changes);

private:
    LevelStore(std::unique_ptr<leveldb::DB> db, QString folder);

    std::unique_ptr<leveldb::DB> m_db;
    QString m_folder;
};

}  // namespace firestore
