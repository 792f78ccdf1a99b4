#pragma once

#include "platform/firestore/document.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace leveldb {
class DB;
}

namespace firestore {

// A field index that a query of the collection needed once: the store keeps the list, so that
// each later opening builds the index while it reads the documents (EmbeddedBackend).
struct IndexDefinition {
    QString collectionPath;
    QString groupField;  // dotted; empty: no grouping
    QString orderField;  // dotted; empty: ordered by document id
    bool operator==(const IndexDefinition&) const = default;
};

// The embedded backend's store on disk: one leveldb database per data folder, one key per
// document, in the binary form of document_codec.h. leveldb's lock file keeps a second process
// out of a store that is in use.
class LevelStore {
public:
    // Opens the store of folder. A new store is made only in an absent or empty folder: a folder
    // that holds other files but no complete store (its CURRENT file missing) is refused with
    // CloudError "data-loss" and left as it is, since leveldb would start a new store there and
    // drop the tables it finds. Throws "unavailable" when the store is in use or cannot be
    // opened, "data-loss" when leveldb finds it corrupt.
    static std::unique_ptr<LevelStore> open(const QString& folder);
    ~LevelStore();

    struct Damaged {
        QString path;
        QString problem;
    };
    // Every stored document in its checked binary form, in path order (the path in UTF-8). A document that cannot be
    // decoded, or lies beyond the cloud database's limits, is left out and reported to damaged.
    // Documents in the tagged JSON form of older stores are rewritten in the binary form, once.
    // Throws "data-loss" when leveldb cannot read the store itself.
    void load(const std::function<void(std::string_view path, std::string stored)>& visit,
              const std::function<void(const Damaged&)>& damaged) const;

    // Writes the new state of each changed document (nullptr: deleted) as one atomic batch.
    void write(const std::map<QString, DocumentPtr>& changes);

    std::vector<IndexDefinition> indexDefinitions() const;
    void addIndexDefinition(const IndexDefinition& index);

    const QString& folder() const { return m_folder; }

private:
    LevelStore(std::unique_ptr<leveldb::DB> db, QString folder);
    void putAll(const std::vector<std::pair<std::string, std::string>>& entries) const;

    std::unique_ptr<leveldb::DB> m_db;
    QString m_folder;
};

}  // namespace firestore
