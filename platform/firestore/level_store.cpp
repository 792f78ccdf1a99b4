#include "platform/firestore/level_store.h"

#include "platform/firestore/document_codec.h"
#include "platform/firestore/legacy_document_codec.h"
#include "platform/firestore/private_env.h"
#include "platform/firestore/store_env.h"
#include "platform/firestore/store_files.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <leveldb/db.h>
#include <leveldb/write_batch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace firestore {

namespace {

// Keys are "d/" and the document's path, "i/" and an index definition, and the record of the
// last commit.
constexpr std::string_view kDocumentPrefix = "d/";
constexpr std::string_view kIndexPrefix = "i/";
constexpr char kRecordKey[] = "m/commit";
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

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The code of a failure the system reported as text (leveldb passes strerror() on): a full disk
// and a refused access are told apart from other failures.
QString codeOfSystemFailure(const QString& detail) {
    for (int error : {ENOSPC, EDQUOT}) {
        if (detail.contains(systemText(error))) return QStringLiteral("resource-exhausted");
    }
    for (int error : {EACCES, EPERM, EROFS}) {
        if (detail.contains(systemText(error))) return QStringLiteral("permission-denied");
    }
    return QStringLiteral("unavailable");
}

enum class Stage { Opening, Writing };

CloudError storeError(const leveldb::Status& status, const QString& folder, Stage stage) {
    const QString detail = QString::fromStdString(status.ToString());
    if (status.IsCorruption()) {
        return CloudError(QStringLiteral("data-loss"),
                          QStringLiteral("the document store in %1 is corrupt (%2); `corvane-admin repair` "
                                         "rebuilds it and keeps the damaged folder aside")
                              .arg(folder, detail));
    }
    const QString code = codeOfSystemFailure(detail);
    if (code == QLatin1String("resource-exhausted")) {
        return CloudError(code, stage == Stage::Writing
                                    ? QStringLiteral("the change was not saved: the disk holding the document store in %1 "
                                                     "is full (%2). Free some space on it: changes are saved again as "
                                                     "soon as there is room.")
                                          .arg(folder, detail)
                                    : QStringLiteral("the document store in %1 cannot be opened: the disk holding it is "
                                                     "full (%2). Free some space on it, then start again.")
                                          .arg(folder, detail));
    }
    return CloudError(code, stage == Stage::Writing
                                ? QStringLiteral("the change was not saved in the document store in %1 (%2)").arg(folder, detail)
                                : QStringLiteral("the document store in %1 cannot be opened (%2)").arg(folder, detail));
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

// Makes folder and the folders above it that are missing, for the owner alone; the system's
// reason when one cannot be made.
void makeStoreFolder(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    if (QFileInfo(path).isDir()) return;
    const QString parent = QFileInfo(path).path();
    if (parent != path) makeStoreFolder(parent);
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        const QString detail = systemText(errno);
        throw CloudError(codeOfSystemFailure(detail), QStringLiteral("cannot create the folder %1 (%2)").arg(path, detail));
    }
}

// A MANIFEST names the log that holds the writes made after its tables, and leveldb deletes that
// log only once a later MANIFEST entry names the next one. When the log it names is gone, the
// MANIFEST lost its last entries (cut short, or an older copy): opening it would silently drop
// the tables those entries listed, and leveldb would delete them.
void refuseOutdatedManifest(const QString& folder) {
    const std::optional<storefiles::Manifest> manifest = storefiles::readManifest(folder);
    if (!manifest || manifest->logNumber == 0) return;
    const QString log = storefiles::logFileName(manifest->logNumber);
    if (QFileInfo::exists(QDir(folder).filePath(log))) return;
    throw CloudError(QStringLiteral("data-loss"),
                     QStringLiteral("the document store in %1 is incomplete: its MANIFEST names the log %2, which is gone, "
                                    "so its list of tables is older than the tables themselves. It was not opened and "
                                    "nothing in it was changed; `corvane-admin repair` rebuilds it from its files and keeps "
                                    "the folder as it is aside.")
                         .arg(folder, log));
}

}  // namespace

// What a commit records beside its documents: how many the store then holds, and its number.
struct LevelStore::Record {
    int64_t documents = 0;
    uint64_t commits = 0;
    static constexpr size_t kSize = sizeof(int64_t) + sizeof(uint64_t);

    std::string encoded() const {
        std::string out(kSize, '\0');
        std::memcpy(out.data(), &documents, sizeof documents);
        std::memcpy(out.data() + sizeof documents, &commits, sizeof commits);
        return out;
    }
    static std::optional<Record> read(leveldb::DB& db) {
        std::string value;
        if (!db.Get(leveldb::ReadOptions(), kRecordKey, &value).ok() || value.size() != kSize) return std::nullopt;
        Record r;
        std::memcpy(&r.documents, value.data(), sizeof r.documents);
        std::memcpy(&r.commits, value.data() + sizeof r.documents, sizeof r.commits);
        return r;
    }
};

LevelStore::LevelStore(std::unique_ptr<StoreEnv> env, QString folder) : m_env(std::move(env)), m_folder(std::move(folder)) {}

LevelStore::~LevelStore() {
    m_db.reset();  // before the environment it uses
}

bool LevelStore::inUse(const QString& folder) {
    // leveldb locks its LOCK file with fcntl, so asking for the lock's holder tells without
    // taking it (nor creating the file).
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("LOCK"))).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::unique_ptr<LevelStore> LevelStore::open(const QString& folder, const Visit& visit, const Report& damaged, leveldb::Env* files) {
    // A store being made by another copy has its lock before its CURRENT file, and must read as
    // in use, not as half made.
    if (inUse(folder)) throw inUseError(folder);
    const bool create = mayCreateStoreIn(folder);
    if (!create && !QFileInfo::exists(QDir(folder).filePath(QStringLiteral("CURRENT")))) {
        throw CloudError(QStringLiteral("data-loss"),
                         QStringLiteral("%1 holds files but no complete document store (its CURRENT file is missing), "
                                        "so it was not opened and nothing in it was changed. If it is this program's "
                                        "store, `corvane-admin repair` rebuilds it from the files that remain and keeps "
                                        "the folder as it is aside; otherwise choose an empty data folder.")
                             .arg(folder));
    }
    if (create) makeStoreFolder(folder);
    auto env = std::make_unique<StoreEnv>(files ? files : privateFilesEnv(), QDir(folder).absolutePath().toStdString());
    if (const leveldb::Status status = env->lock(); !status.ok()) {
        // leveldb names its own process's hold of the lock so.
        if (inUse(folder) || status.ToString().find("already held by process") != std::string::npos) throw inUseError(folder);
        throw storeError(status, folder, Stage::Opening);
    }
    std::unique_ptr<LevelStore> store(new LevelStore(std::move(env), folder));
    store->openDatabase(create ? Opening::New : Opening::Existing, [&] { store->readAll(visit, damaged); });
    return store;
}

void LevelStore::readAll(const Visit& visit, const Report& damaged) {
    int64_t documents = 0;
    load(
        [&](std::string_view path, std::string stored) {
            ++documents;
            visit(path, std::move(stored));
        },
        [&](const Damaged& d) {
            ++documents;
            m_damaged.insert(d.path);
            damaged(d);
        });
    const std::optional<Record> recorded = Record::read(*m_db);
    if (recorded && recorded->documents != documents) {
        throw CloudError(QStringLiteral("data-loss"),
                         QStringLiteral("the document store in %1 holds %2 documents where its last save recorded %3, so it "
                                        "was not opened and nothing in it was changed; `corvane-admin repair` rebuilds it "
                                        "and keeps the folder as it is aside")
                             .arg(m_folder)
                             .arg(documents)
                             .arg(recorded->documents));
    }
    m_documents = documents;
    m_commits = recorded ? recorded->commits : 0;
    m_recorded = recorded.has_value();
}

void LevelStore::openDatabase(Opening kind, const std::function<void()>& check) {
    if (kind != Opening::New) refuseOutdatedManifest(m_folder);
    leveldb::Options options;
    options.create_if_missing = kind == Opening::New;
    options.paranoid_checks = true;
    options.env = m_env.get();
    m_env->beginOpening();
    leveldb::DB* db = nullptr;
    const leveldb::Status status = leveldb::DB::Open(options, QDir(m_folder).absolutePath().toStdString(), &db);
    if (!status.ok()) {
        m_env->undoOpening();
        throw storeError(status, m_folder, kind == Opening::AfterFailedWrite ? Stage::Writing : Stage::Opening);
    }
    m_db.reset(db);
    try {
        check();
    } catch (...) {
        m_db.reset();
        m_env->undoOpening();
        throw;
    }
    m_env->confirmOpening();
    m_env->markLogEnd();
}

void LevelStore::reopen() {
    if (m_db) return;
    openDatabase(Opening::AfterFailedWrite, [this] {
        // The log was cut back to the last acknowledged commit: the store holds what that commit
        // recorded, or something changed it behind the program's back.
        const std::optional<Record> recorded = Record::read(*m_db);
        const bool same = recorded ? m_recorded && recorded->documents == m_documents && recorded->commits == m_commits : !m_recorded;
        if (!same) {
            throw CloudError(QStringLiteral("data-loss"),
                             QStringLiteral("the change was not saved: the document store in %1 no longer holds what "
                                            "was saved last, so it was not opened again; restart the program, and run "
                                            "`corvane-admin check` if it refuses the store")
                                 .arg(m_folder));
        }
    });
}

void LevelStore::load(const Visit& visit, const Report& damaged) {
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
    if (!it->status().ok()) throw storeError(it->status(), m_folder, Stage::Opening);
    it.reset();
    putAll(converted);
}

// During the opening: a failure fails the opening, which takes back what it wrote.
void LevelStore::putAll(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (size_t first = 0; first < entries.size(); first += kRewriteBatch) {
        leveldb::WriteBatch batch;
        for (size_t i = first; i < std::min(entries.size(), first + kRewriteBatch); ++i) batch.Put(entries[i].first, entries[i].second);
        const leveldb::Status status = m_db->Write(leveldb::WriteOptions(), &batch);
        if (!status.ok()) throw storeError(status, m_folder, Stage::Opening);
    }
}

void LevelStore::commit(leveldb::WriteBatch& batch) {
    const leveldb::Status status = m_db->Write(leveldb::WriteOptions(), &batch);
    if (status.ok()) {
        m_env->markLogEnd();
        return;
    }
    // leveldb goes on appending after a record it could not finish, and a later opening would
    // find the log broken there: no write may follow this one on the same handle.
    const CloudError error = storeError(status, m_folder, Stage::Writing);
    m_db.reset();
    m_env->cutLogToMark();
    try {
        reopen();
    } catch (const CloudError&) {
        // Still closed (the disk is still full, say): the next write tries again.
    }
    throw error;
}

void LevelStore::write(const std::map<QString, Change>& changes) {
    reopen();
    leveldb::WriteBatch batch;
    int64_t documents = m_documents;
    for (const auto& [path, change] : changes) {
        const DocumentPtr& doc = change.document;
        if (doc && !doc->stored().empty()) {
            batch.Put(keyOf(path), leveldb::Slice(doc->stored().data(), doc->stored().size()));
        } else if (doc) {
            batch.Put(keyOf(path), encodeDocument(doc->data()));
        } else {
            batch.Delete(keyOf(path));
        }
        documents += (doc ? 1 : 0) - (change.existed || m_damaged.contains(path) ? 1 : 0);
    }
    const Record record{documents, m_commits + 1};
    batch.Put(kRecordKey, record.encoded());
    commit(batch);
    m_documents = record.documents;
    m_commits = record.commits;
    m_recorded = true;
    for (const auto& [path, change] : changes) m_damaged.remove(path);
}

leveldb::Status LevelStore::recordDocumentCount(leveldb::DB& db, int64_t documents) {
    return db.Put(leveldb::WriteOptions(), kRecordKey, Record{documents, 0}.encoded());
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
    if (!it->status().ok()) throw storeError(it->status(), m_folder, Stage::Opening);
    return out;
}

void LevelStore::addIndexDefinition(const IndexDefinition& index) {
    reopen();
    leveldb::WriteBatch batch;
    batch.Put(indexKey(index), leveldb::Slice());
    commit(batch);
}

}  // namespace firestore
