#include "platform/firestore/level_store.h"

#include "platform/firestore/document_codec.h"
#include "platform/firestore/legacy_document_codec.h"
#include "platform/firestore/private_env.h"

#include <QDir>
#include <fcntl.h>
#include <leveldb/db.h>
#include <unistd.h>
#include <leveldb/write_batch.h>

namespace firestore {

namespace {

// Keys are "d/" and the document's path, and "i/" and an index definition.
constexpr std::string_view kDocumentPrefix = "d/";
constexpr std::string_view kIndexPrefix = "i/";
constexpr char kIndexSeparator = '\0';
// Documents rewritten in the binary form per write batch while an older store is converted.
constexpr size_t kRewriteBatch = 1000;

std::string keyOf(const QString& path) { return std::string(kDocumentPrefix) + path.toStdString(); }

std::string indexKey(const IndexDefinition& index) {
    std::string key(kIndexPrefix);
    key += index.collectionPath.toStdString();
    key += kIndexSeparator;
    key += index.groupField.toStdString();
    key += kIndexSeparator;
    key += index.orderField.toStdString();
    return key;
}

CloudError inUseError(const QString& folder) {
    return CloudError(QStringLiteral("unavailable"),
                      QStringLiteral("store already in use: the document store in %1 is open in another "
                                     "program (or another copy of this one)")
                          .arg(folder));
}

// Whether another process holds the store's lock. leveldb locks its LOCK file with fcntl, so
// asking for the lock's holder tells without taking it: a store being made by another copy has
// its lock before its CURRENT file, and must read as in use, not as half made.
bool lockedByAnotherProcess(const QString& folder) {
    const int fd = ::open(QDir(folder).filePath(QStringLiteral("LOCK")).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

CloudError storeError(const leveldb::Status& status, const QString& folder) {
    const QString detail = QString::fromStdString(status.ToString());
    if (status.IsCorruption()) {
        return CloudError(QStringLiteral("data-loss"),
                          QStringLiteral("the document store in %1 is corrupt (%2); `corvane-admin repair` "
                                         "rebuilds it and keeps the damaged folder aside")
                              .arg(folder, detail));
    }
    // leveldb reports a held LOCK file as an I/O error naming the lock.
    if (status.IsIOError() && detail.contains(QLatin1String("lock"), Qt::CaseInsensitive)) return inUseError(folder);
    return CloudError(QStringLiteral("unavailable"),
                      QStringLiteral("the document store in %1 cannot be used (%2)").arg(folder, detail));
}

// Whether a new store may be made in folder: it is absent, or holds nothing but what a start of
// leveldb that never completed leaves behind (its lock and log).
bool mayCreateStoreIn(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists()) return true;
    static const QStringList kLeftByAnAttempt{QStringLiteral("LOCK"), QStringLiteral("LOG"), QStringLiteral("LOG.old")};
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!kLeftByAnAttempt.contains(name)) return false;
    }
    return true;
}

}  // namespace

LevelStore::LevelStore(std::unique_ptr<leveldb::DB> db, QString folder)
    : m_db(std::move(db)), m_folder(std::move(folder)) {}

LevelStore::~LevelStore() = default;

std::unique_ptr<LevelStore> LevelStore::open(const QString& folder) {
    if (lockedByAnotherProcess(folder)) throw inUseError(folder);
    const bool create = mayCreateStoreIn(folder);
    if (!create && !QFileInfo::exists(QDir(folder).filePath(QStringLiteral("CURRENT")))) {
        throw CloudError(QStringLiteral("data-loss"),
                         QStringLiteral("%1 holds files but no complete document store (its CURRENT file is missing), "
                                        "so it was not opened and nothing in it was changed. If it is this program's "
                                        "store, `corvane-admin repair` rebuilds it from the files that remain and keeps "
                                        "the folder as it is aside; otherwise choose an empty data folder.")
                             .arg(folder));
    }
    if (create && !QDir().mkpath(folder)) {
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot create the folder %1").arg(folder));
    }
    leveldb::Options options;
    options.create_if_missing = create;
    options.paranoid_checks = true;
    options.env = privateFilesEnv();
    leveldb::DB* db = nullptr;
    const leveldb::Status status = leveldb::DB::Open(options, QDir(folder).absolutePath().toStdString(), &db);
    if (!status.ok()) throw storeError(status, folder);
    return std::unique_ptr<LevelStore>(new LevelStore(std::unique_ptr<leveldb::DB>(db), folder));
}

void LevelStore::load(const std::function<void(std::string_view path, std::string stored)>& visit,
                      const std::function<void(const Damaged&)>& damaged) const {
    leveldb::ReadOptions options;
    options.verify_checksums = true;
    options.fill_cache = false;
    std::unique_ptr<leveldb::Iterator> it(m_db->NewIterator(options));
    std::vector<std::pair<std::string, std::string>> converted;
    for (it->Seek(leveldb::Slice(kDocumentPrefix.data(), kDocumentPrefix.size())); it->Valid(); it->Next()) {
        const std::string_view key(it->key().data(), it->key().size());
        if (!key.starts_with(kDocumentPrefix)) break;
        const std::string_view path = key.substr(kDocumentPrefix.size());
        const auto pathText = [path] { return QString::fromUtf8(path.data(), qsizetype(path.size())); };
        const std::string_view value(it->value().data(), it->value().size());
        std::string stored;
        try {
            if (isLegacyEncoding(value)) {
                stored = encodeDocument(decodeLegacyDocument(pathText(), value));
                converted.emplace_back(key, stored);
            } else {
                checkStoredDocument(path, value);
                stored.assign(value);
            }
        } catch (const CloudError& e) {
            damaged(Damaged{pathText(), e.message()});
            continue;
        }
        visit(path, std::move(stored));
    }
    if (!it->status().ok()) throw storeError(it->status(), m_folder);
    putAll(converted);
}

void LevelStore::putAll(const std::vector<std::pair<std::string, std::string>>& entries) const {
    for (size_t first = 0; first < entries.size(); first += kRewriteBatch) {
        leveldb::WriteBatch batch;
        for (size_t i = first; i < std::min(entries.size(), first + kRewriteBatch); ++i) batch.Put(entries[i].first, entries[i].second);
        const leveldb::Status status = m_db->Write(leveldb::WriteOptions(), &batch);
        if (!status.ok()) throw storeError(status, m_folder);
    }
}

void LevelStore::write(const std::map<QString, DocumentPtr>& changes) {
    leveldb::WriteBatch batch;
    for (const auto& [path, doc] : changes) {
        if (doc && !doc->stored().empty()) {
            batch.Put(keyOf(path), leveldb::Slice(doc->stored().data(), doc->stored().size()));
        } else if (doc) {
            batch.Put(keyOf(path), encodeDocument(doc->data()));
        } else {
            batch.Delete(keyOf(path));
        }
    }
    const leveldb::Status status = m_db->Write(leveldb::WriteOptions(), &batch);
    if (!status.ok()) throw storeError(status, m_folder);
}

std::vector<IndexDefinition> LevelStore::indexDefinitions() const {
    std::vector<IndexDefinition> out;
    std::unique_ptr<leveldb::Iterator> it(m_db->NewIterator(leveldb::ReadOptions()));
    for (it->Seek(leveldb::Slice(kIndexPrefix.data(), kIndexPrefix.size())); it->Valid(); it->Next()) {
        const std::string_view key(it->key().data(), it->key().size());
        if (!key.starts_with(kIndexPrefix)) break;
        const QStringList parts = QString::fromUtf8(key.data() + kIndexPrefix.size(), qsizetype(key.size() - kIndexPrefix.size()))
                                      .split(QChar(kIndexSeparator));
        if (parts.size() == 3) out.push_back({parts[0], parts[1], parts[2]});
    }
    if (!it->status().ok()) throw storeError(it->status(), m_folder);
    return out;
}

void LevelStore::addIndexDefinition(const IndexDefinition& index) {
    const leveldb::Status status = m_db->Put(leveldb::WriteOptions(), indexKey(index), leveldb::Slice());
    if (!status.ok()) throw storeError(status, m_folder);
}

}  // namespace firestore
