#pragma once

#include "platform/firestore/backend.h"
#include "platform/firestore/field_index.h"
#include "platform/firestore/level_store.h"

#include <QHash>
#include <map>
#include <memory>
#include <unordered_map>

namespace firestore {

// The backend that keeps every document in memory in its stored form (document_codec.h), decoded
// on first use, indexed by collection, and persists each
// commit as one atomic write batch of its store (none: an in-memory database for tests). Live
// queries hold their current result and follow each commit's changed documents.
//
// Opening a store reads each document's stored bytes once and decodes a document only when it is
// first used. The field indexes that queries of the store needed before are built while the
// documents are read, so that a query is served from its index from the first time on.
class EmbeddedBackend final : public Backend, public std::enable_shared_from_this<EmbeddedBackend> {
public:
    static std::shared_ptr<EmbeddedBackend> inMemory();
    // Loads the store of folder, reached through files (LevelStore::open says which folders are
    // refused). A document that cannot be read is left out with a warning naming it
    // (damagedDocuments()). Throws CloudError "unavailable" when another process holds the
    // store or it cannot be opened, "data-loss" when it is corrupt or incomplete.
    static std::shared_ptr<EmbeddedBackend> open(const QString& folder, leveldb::Env* files = nullptr);
    ~EmbeddedBackend() override;

    DocumentPtr lookup(const QString& path) override;
    std::vector<DocumentPtr> lookupAll(const std::vector<QString>& paths) override;
    std::vector<DocumentPtr> runQuery(const QuerySpec& spec) override;
    int64_t runCount(const QuerySpec& spec) override;
    void commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads = {}) override;
    Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                        std::function<void(const async::CloudError&)> onError) override;
    Stop listenQuery(const QuerySpec& spec, std::function<void(const QueryResult&)> onResult,
                     std::function<void(const async::CloudError&)> onError) override;

    // The documents of the store that could not be read when it was opened.
    const std::vector<LevelStore::Damaged>& damagedDocuments() const { return m_damaged; }
    size_t documentCount() const;

    // Test hooks, so that caches and failure paths of the application can be checked. They cost
    // nothing until a test turns them on.
    // Reads of a document path: lookups, and each document a query or listener returned; reads
    // of a collection path: the queries, counts and listeners run on it. Counted from
    // countReads() on.
    void countReads() { m_countingReads = true; }
    int readCount(const QString& path) const { return m_reads.value(path); }
    void resetReadCounts() { m_reads.clear(); }
    int listenerCount() const;
    // The next read, listen or commit touching pathPrefix or anything below it fails with code.
    void failNext(const QString& pathPrefix, const QString& code);

private:
    // Collections and documents are found by views of a path, without copying its parts.
    struct IdLess {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return compareStrings(a, b) < 0; }
    };
    struct PathHash {
        using is_transparent = void;
        // Seeded: Qt hashes a seeded text with the processor's AES steps, an unseeded one far slower.
        size_t operator()(QStringView path) const noexcept { return qHash(path, QHashSeed::globalSeed()); }
    };
    struct Collection {
        std::map<QString, DocumentPtr, IdLess> docs;
        std::unordered_map<QString, FieldIndex> indexes;  // by group field, "\0", order field
    };
    struct Listener;
    struct QueryListener;
    struct DocumentListener;
    using Visit = std::function<bool(const DocumentPtr&)>;  // false: enough

    explicit EmbeddedBackend(std::unique_ptr<LevelStore> store);

    DocumentPtr find(const QString& path) const;
    FieldIndex& indexOf(Collection& coll, const QString& collectionPath, const QString& groupField, const QString& orderField);
    // Visits the query's matches until visit says enough; inOrder, set before the first visit,
    // says whether they come in the result's order. A match that its index proves is not
    // decoded for it.
    void scan(const QuerySpec& spec, const QueryMatcher& matcher, bool& inOrder, const Visit& visit);
    std::vector<DocumentPtr> execute(const QuerySpec& spec, bool applyLimit);
    void throwIfFailing(const std::vector<QString>& paths);
    void recordRead(const QString& path);
    void recordReads(const QString& collection, const std::vector<DocumentPtr>& docs);
    void replace(const QString& path, const DocumentPtr& doc);
    void schedule(const std::shared_ptr<Listener>& listener);
    void flush();

    std::unique_ptr<LevelStore> m_store;
    std::unordered_map<QString, Collection, PathHash, std::equal_to<>> m_collections;  // by collection path
    std::unordered_map<QString, std::vector<std::shared_ptr<QueryListener>>> m_queryListeners;
    std::unordered_map<QString, std::vector<std::shared_ptr<DocumentListener>>> m_documentListeners;
    std::vector<std::weak_ptr<Listener>> m_due;
    bool m_flushPosted = false;
    std::vector<LevelStore::Damaged> m_damaged;
    bool m_countingReads = false;
    QHash<QString, int> m_reads;
    std::vector<std::pair<QString, QString>> m_failures;  // path prefix, code
};

}  // namespace firestore
