#pragma once

#include "platform/firestore/document.h"

#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace leveldb {
class DB;
class Env;
class Status;
class WriteBatch;
}  // namespace leveldb

namespace firestore {

class StoreEnv;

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
//
// Every commit also records how many documents the store holds, so that an opening finds out
// when documents went missing behind its back. A write that fails leaves leveldb's log with a
// torn record that later writes would follow, making the store unreadable from there: the store
// then closes its leveldb handle at once, cuts the log back to the last acknowledged write and
// opens again, and refuses writes until it could.
class LevelStore {
public:
    struct Damaged {
        QString path;
        QString problem;
    };
    using Visit = std::function<void(std::string_view path, std::string stored)>;
    using Report = std::function<void(const Damaged&)>;

    // Opens the store of folder and reads every stored document in its checked binary form, in
    // path order (the path in UTF-8). A document that cannot be decoded, or lies beyond the
    // cloud database's limits, is left out and reported; documents in the tagged JSON form of
    // older stores are rewritten in the binary form, once.
    //
    // A new store is made only in an absent or empty folder. These are refused and left as they
    // were, nothing deleted, with CloudError "data-loss": a folder that holds other files but no
    // complete store (its CURRENT file missing); a store whose MANIFEST names a log that is gone
    // (its record of the files lost its last changes, so leveldb would drop newer tables); a
    // store that leveldb finds corrupt; a store holding another number of documents than its
    // last commit recorded. "unavailable" when another program holds the store or it cannot be
    // opened, "permission-denied" when the folder cannot be used, "resource-exhausted" when the
    // disk is full. files: the environment of its files (tests inject faults); by default the
    // owner-only one of private_env.h.
    static std::unique_ptr<LevelStore> open(const QString& folder, const Visit& visit, const Report& damaged,
                                            leveldb::Env* files = nullptr);
    ~LevelStore();

    // Writes the new state of each changed document (nullptr: deleted) as one atomic batch;
    // existed: whether the document was there before the change (as the opening read it).
    struct Change {
        DocumentPtr document;
        bool existed = false;
    };
    // Throws "resource-exhausted" when the disk is full, "unavailable" when the write failed
    // otherwise; the change is then not stored and never comes back.
    void write(const std::map<QString, Change>& changes);

    std::vector<IndexDefinition> indexDefinitions() const;
    void addIndexDefinition(const IndexDefinition& index);

    const QString& folder() const { return m_folder; }

    // Records that the store of db holds documents, as a commit does (a repaired store).
    static leveldb::Status recordDocumentCount(leveldb::DB& db, int64_t documents);
    // Whether another program holds the store of folder.
    static bool inUse(const QString& folder);

private:
    struct Record;
    enum class Opening { New, Existing, AfterFailedWrite };
    LevelStore(std::unique_ptr<StoreEnv> env, QString folder);
    // Opens leveldb's handle: check() runs once leveldb opened the store, and a failure of
    // either leaves the folder as it was.
    void openDatabase(Opening kind, const std::function<void()>& check);
    // Reads every document, and refuses a store holding another number of them than the last
    // commit recorded.
    void readAll(const Visit& visit, const Report& damaged);
    void load(const Visit& visit, const Report& damaged);
    // Opens leveldb's handle again after a failed write (when it is closed), checking that the
    // store holds what the last acknowledged commit recorded; its failures are the write's.
    void reopen();
    void commit(leveldb::WriteBatch& batch);
    void putAll(const std::vector<std::pair<std::string, std::string>>& entries);

    std::unique_ptr<StoreEnv> m_env;  // outlives the handle
    std::unique_ptr<leveldb::DB> m_db;  // null while closed after a failed write
    QString m_folder;
    // What the last acknowledged commit recorded: the documents stored, counted by their keys
    // (the damaged ones too), and the number of the commit. Older stores record nothing until
    // their first commit.
    int64_t m_documents = 0;
    uint64_t m_commits = 0;
    bool m_recorded = false;
    QSet<QString> m_damaged;  // stored, but left out of what the opening read
};

}  // namespace firestore
