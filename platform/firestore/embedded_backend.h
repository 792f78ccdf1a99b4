#pragma once

#include "platform/firestore/backend.h"

#include <QHash>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace firestore {

class LevelStore;

// The backend that keeps every document in memory, indexed by collection, and persists each
// commit as one atomic write batch of its store (none: an in-memory database for tests). Live
// queries hold their current result and follow each commit's changed documents.
class EmbeddedBackend final : public Backend, public std::enable_shared_from_this<EmbeddedBackend> {
public:
    static std::shared_ptr<EmbeddedBackend> inMemory();
    // Loads the store of folder, creating it when missing. Throws CloudError "unavailable" when
    // another process holds it or it cannot be opened, "data-loss" when it is corrupt.
    static std::shared_ptr<EmbeddedBackend> open(const QString& folder);
    ~EmbeddedBackend() override;

    DocumentPtr lookup(const QString& path) override;
    std::vector<DocumentPtr> runQuery(const QuerySpec& spec) override;
    int64_t runCount(const QuerySpec& spec) override;
    void commit(const std::vector<Write>& writes, const std::vector<ReadVersion>& reads = {}) override;
    Stop listenDocument(const QString& path, std::function<void(const DocumentPtr&)> onResult,
                        std::function<void(const async::CloudError&)> onError) override;
    Stop listenQuery(const QuerySpec& spec, std::function<void(const std::vector<DocumentPtr>&)> onResult,
                     std::function<void(const async::CloudError&)> onError) override;

    // Test hooks, so that caches and failure paths of the application can be checked.
    // Reads of a document path: lookups, and each document a query or listener returned; reads
    // of a collection path: the queries, counts and listeners run on it.
    int readCount(const QString& path) const { return m_reads.value(path); }
    void resetReadCounts() { m_reads.clear(); }
    int listenerCount() const;
    // The next read, listen or commit touching pathPrefix or anything below it fails with code.
    void failNext(const QString& pathPrefix, const QString& code);
    size_t documentCount() const;

private:
    struct IdLess {
        bool operator()(const QString& a, const QString& b) const { return compareStrings(a, b) < 0; }
    };
    struct ValueLess {
        bool operator()(const Value& a, const Value& b) const { return compareValues(a, b) < 0; }
    };
    // Documents of one collection grouped by the value of one field and, inside each group,
    // ordered by the value of another, so that an equality filter reads only its own group and
    // a range filter only its own stretch of it (the agenda: one salon, one day). Either field
    // may be absent: no grouping, or ordered by id only. Built when a query first needs it.
    struct FieldIndex {
        using Key = std::pair<Value, QString>;  // the ordering field's value (null: none), the id
        struct KeyLess {
            bool operator()(const Key& a, const Key& b) const {
                const int c = compareValues(a.first, b.first);
                return c != 0 ? c < 0 : compareStrings(a.second, b.second) < 0;
            }
        };
        using Group = std::map<Key, DocumentPtr, KeyLess>;

        QStringList groupPath;
        QStringList orderPath;
        std::map<Value, Group, ValueLess> groups;

        void add(const DocumentPtr& doc);
        void remove(const DocumentPtr& doc);

    private:
        // The document's group and key, or nothing when it lacks an indexed field.
        std::optional<std::pair<Value, Key>> place(const Document& doc) const;
    };
    struct Collection {
        std::map<QString, DocumentPtr, IdLess> docs;
        std::unordered_map<QString, FieldIndex> indexes;  // by "group field|order field"
    };
    struct Listener;
    struct QueryListener;
    struct DocumentListener;

    explicit EmbeddedBackend(std::unique_ptr<LevelStore> store);

    DocumentPtr find(const QString& path) const;
    std::vector<DocumentPtr> execute(const QuerySpec& spec, bool applyLimit);
    void throwIfFailing(const std::vector<QString>& paths);
    void countReads(const QString& collection, const std::vector<DocumentPtr>& docs);
    void replace(const QString& path, const DocumentPtr& doc);
    void schedule(const std::shared_ptr<Listener>& listener);
    void flush();

    std::unique_ptr<LevelStore> m_store;
    std::unordered_map<QString, Collection> m_collections;  // by collection path
    std::unordered_map<QString, std::vector<std::shared_ptr<QueryListener>>> m_queryListeners;
    std::unordered_map<QString, std::vector<std::shared_ptr<DocumentListener>>> m_documentListeners;
    std::vector<std::weak_ptr<Listener>> m_due;
    bool m_flushPosted = false;
    QHash<QString, int> m_reads;
    std::vector<std::pair<QString, QString>> m_failures;  // path prefix, code
};

}  // namespace firestore
