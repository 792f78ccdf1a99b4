/*
 * Checks a leveldb document store and rebuilds a damaged one on a copy next to it. The repair
 * takes the store's lock, notes from the raw files the newest version of each document they still
 * show, copies the files, has leveldb repair the copy and compares the outcome with those notes.
 * The documents are recounted before the program's own opening tests the copy, and the folders
 * change names only after that test.
 */
#include "platform/firestore/store_repair.h"

#include "platform/firestore/private_env.h"
#include "platform/firestore/store_files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <leveldb/db.h>
#include <leveldb/env.h>
#include <sys/stat.h>
#include <unordered_map>

namespace firestore {

namespace {

// Other keys are passed over in the damaged files and in the repaired store alike. The prefix is
// cut off for reporting: key "d/salons/abc" becomes path "salons/abc".
constexpr std::string_view kDocumentPrefix = "d/";

void requireFolder(const QString& folder) {
    if (!QFileInfo(folder).isDir() || QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        throw CloudError(QStringLiteral("not-found"), QStringLiteral("there is no document store in %1").arg(folder));
    }
}

// Holds leveldb's lock of a store, as an opening does, so that no program opens it meanwhile.
class StoreLock {
public:
    explicit StoreLock(const QString& folder) : m_env(leveldb::Env::Default()) {
        const leveldb::Status status = m_env->LockFile(QDir(folder).filePath(QStringLiteral("LOCK")).toStdString(), &m_lock);
        if (status.ok()) return;
        // leveldb reports a held lock and other failures alike as an I/O error, so the text has to
        // tell them apart.
        if (LevelStore::inUse(folder) || status.ToString().find("already held by process") != std::string::npos) {
            throw CloudError(QStringLiteral("unavailable"),
                             QStringLiteral("store already in use: the document store in %1 is open in another program "
                                            "(or another copy of this one)")
                                 .arg(folder));
        }
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot lock the document store in %1 (%2)")
                                                            .arg(folder, QString::fromStdString(status.ToString())));
    }
    // A constructor that throws gets no destructor call, so m_lock is a lock really held here.
    ~StoreLock() { m_env->UnlockFile(m_lock); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    leveldb::Env* m_env;
    leveldb::FileLock* m_lock = nullptr;
};

// A sibling of folder that does not exist yet: folder + suffix, then with a number.
QString freeSibling(const QString& folder, const QString& suffix) {
    QString path = folder + suffix;
    // With the suffix ".x", "store" gives "store.x", then "store.x-2", "store.x-3" and so on until
    // a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder + suffix + QStringLiteral("-%1").arg(n);
    return path;
}

QByteArray contentsOf(const QFileInfo& file) {
    QFile f(file.filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string_view viewOf(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

// The latest version of each document that the files of a damaged store hold, as far as they
// can be read: tables without their checksums, logs record by record. What leveldb's repair
// keeps is compared with it.
class HeldDocuments {
public:
    explicit HeldDocuments(const QString& folder) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            const storefiles::FileKind kind = storefiles::kindOf(file.fileName());
            if (kind == storefiles::FileKind::Table) readTable(file);
            if (kind == storefiles::FileKind::Log) readLog(file);
        }
    }

    // The newest entry met for a key, deletions included, since a document that comes back must be
    // noticed too. Only a hash of the value is kept, which spares holding the contents in memory.
    struct Version {
        uint64_t sequence = 0;
        bool deleted = false;
        size_t hash = 0;
        int file = 0;  // in files()
    };
    const std::unordered_map<std::string, Version>& documents() const { return m_documents; }
    const QStringList& files() const { return m_files; }
    const QStringList& unreadable() const { return m_unreadable; }

    // Both sides of the comparison must hash through this function. std::hash promises equal
    // results only within one run of the program, so these hashes must not be stored.
    static size_t hashOf(std::string_view value) { return std::hash<std::string_view>{}(value); }

private:
    void readTable(const QFileInfo& file) {
        const QString problem = storefiles::readTable(file.filePath(), visitorFor(file));
        if (!problem.isEmpty()) m_unreadable << QStringLiteral("part of %1 (%2)").arg(file.fileName(), problem);
    }

    void readLog(const QFileInfo& file) {
        const QByteArray bytes = contentsOf(file);
        const storefiles::LogRecords records = storefiles::readLog(viewOf(bytes));
        const auto visit = visitorFor(file);
        int malformed = 0;
        // Damaged records are read too, although copyStoreFiles leaves them out of the copy: a
        // document whose newest version stands only in one of them then shows up as lost.
        for (const auto* list : {&records.checked, &records.damaged}) {
            for (const std::string& record : *list) malformed += !storefiles::readBatch(record, visit);
        }
        if (records.unreadableBytes > 0) {
            m_unreadable << QStringLiteral("%1 bytes of %2").arg(records.unreadableBytes).arg(file.fileName());
        }
        if (malformed > 0) m_unreadable << QStringLiteral("%1 damaged records of %2").arg(malformed).arg(file.fileName());
    }

    std::function<void(const storefiles::Entry&)> visitorFor(const QFileInfo& file) {
        // The file is listed before anything is read from it, so the index the visitor captures is
        // valid. The visitor points at this object and must not outlive it.
        m_files << file.fileName();
        const int index = int(m_files.size() - 1);
        return [this, index](const storefiles::Entry& e) {
            if (!e.key.starts_with(kDocumentPrefix)) return;
            Version& v = m_documents[std::string(e.key)];
            // Sequence 9 in a log beats 7 in a table whichever is read first. A new entry starts
            // at 0, so the first version met replaces it; on equal numbers the later read wins.
            if (v.sequence > e.sequence) return;
            v = Version{e.sequence, e.deleted, hashOf(e.value), index};
        };
    }

    std::unordered_map<std::string, Version> m_documents;
    QStringList m_files;
    QStringList m_unreadable;
};

// Copies the files of a store folder (leveldb keeps no sub-folder) into a new private folder.
// A log keeps only its records whose checksums hold: leveldb's repair reads logs without
// checking them, and would take a damaged record's contents as they are.
void copyStoreFiles(const QString& from, const QString& to) {
    // mkdir fails when the folder exists, so no files go into a folder made by others, and the
    // owner-only mode holds before the first file arrives.
    if (::mkdir(QFile::encodeName(to).constData(), S_IRWXU) != 0) {
        const int error = errno;
        throw CloudError(error == EACCES || error == EPERM || error == EROFS ? QStringLiteral("permission-denied")
                                                                              : QStringLiteral("unavailable"),
                         QStringLiteral("cannot create the folder %1 (%2)").arg(to, QString::fromLocal8Bit(std::strerror(error))));
    }
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden)) {
        // LOCK carries no data. On POSIX systems leveldb's lock is an fcntl lock, which a process
        // loses when it closes any descriptor of that file: copying LOCK would let go of the lock
        // that repairStore holds.
        if (file.fileName() == QLatin1String("LOCK")) continue;
        const QString target = QDir(to).filePath(file.fileName());
        bool copied = false;
        if (storefiles::kindOf(file.fileName()) == storefiles::FileKind::Log) {
            // Encoding the records anew also restores the block alignment. The temporary bytes may
            // go after this statement because LogRecords owns its strings.
            const std::string log = storefiles::encodeLog(storefiles::readLog(viewOf(contentsOf(file))).checked);
            QFile out(target);
            // Permissions are narrowed before the content is written, and flush() brings a late
            // write error out here, where it still counts.
            copied = out.open(QIODevice::WriteOnly) && out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                     out.write(log.data(), qint64(log.size())) == qint64(log.size()) && out.flush();
        } else {
            copied = QFile::copy(file.filePath(), target) &&
                     QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        if (!copied) {
            // repairStore calls this before its try block, so a half-made copy has to be removed
            // here.
            QDir(to).removeRecursively();
            throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot copy %1 to %2").arg(file.filePath(), to));
        }
    }
}

// The documents of the repaired store by key, each with the hash of its stored form; records
// how many there are, as a commit does, for the checks of the next opening.
std::unordered_map<std::string, size_t> readAndRecount(const QString& folder) {
    leveldb::Options options;
    options.env = privateFilesEnv();
    leveldb::DB* raw = nullptr;
    leveldb::Status status = leveldb::DB::Open(options, folder.toStdString(), &raw);
    if (!status.ok()) {
        throw CloudError(QStringLiteral("data-loss"), QStringLiteral("the repaired copy %1 cannot be opened (%2)")
                                                          .arg(folder, QString::fromStdString(status.ToString())));
    }
    const std::unique_ptr<leveldb::DB> db(raw);
    std::unordered_map<std::string, size_t> out;
    {
        leveldb::ReadOptions read;
        read.verify_checksums = true;
        const std::unique_ptr<leveldb::Iterator> it(db->NewIterator(read));
        // leveldb sorts keys bytewise by default, so the documents form one run: seek to its start
        // and stop at the first key without the prefix.
        for (it->Seek(leveldb::Slice(kDocumentPrefix.data(), kDocumentPrefix.size())); it->Valid(); it->Next()) {
            const std::string_view key(it->key().data(), it->key().size());
            if (!key.starts_with(kDocumentPrefix)) break;
            out.emplace(key, HeldDocuments::hashOf(std::string_view(it->value().data(), it->value().size())));
        }
        // The loop ends the same way at the last key and at a read error. Without this check a
        // block with a bad checksum would pass for the end, and too small a count would be
        // recorded.
        status = it->status();
    }
    if (status.ok()) status = LevelStore::recordDocumentCount(*db, int64_t(out.size()));
    if (!status.ok()) {
        throw CloudError(QStringLiteral("data-loss"), QStringLiteral("the repaired copy %1 cannot be read (%2)")
                                                          .arg(folder, QString::fromStdString(status.ToString())));
    }
    // Returning closes the database and frees its lock on the copy, which checkStore opens next.
    return out;
}

// Goes by the newest version held. If that is a value, an absent key is reported as unread, a
// different hash as an earlier version kept, and an equal hash not at all. If it is a deletion,
// only a key still present is reported.
std::vector<LostDocument> lostDocuments(const HeldDocuments& held, const std::unordered_map<std::string, size_t>& repaired) {
    std::vector<LostDocument> lost;
    for (const auto& [key, version] : held.documents()) {
        const auto kept = repaired.find(key);
        const QString file = held.files()[version.file];
        QString why;
        if (version.deleted) {
            if (kept != repaired.end()) why = QStringLiteral("deleted, but its deletion in %1 could not be read: it is back").arg(file);
        } else if (kept == repaired.end()) {
            why = QStringLiteral("its latest version, in %1, could not be read").arg(file);
        } else if (kept->second != version.hash) {
            why = QStringLiteral("its latest version, in %1, could not be read: an earlier one was kept").arg(file);
        }
        if (!why.isEmpty()) lost.push_back({QString::fromUtf8(key.data() + kDocumentPrefix.size(), qsizetype(key.size() - kDocumentPrefix.size())), why});
    }
    std::sort(lost.begin(), lost.end(), [](const LostDocument& a, const LostDocument& b) { return a.path < b.path; });
    return lost;
}

}  // namespace

StoreCheck checkStore(const QString& folder) {
    requireFolder(folder);
    StoreCheck check;
    LevelStore::open(
        folder, [&](std::string_view, std::string) { ++check.documents; },
        [&](const LevelStore::Damaged& d) { check.damaged.push_back(d); });
    return check;
}

StoreRepair repairStore(const QString& folder) {
    requireFolder(folder);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    StoreRepair result;
    {
        // Taken before the first read, so that the notes in held and the copy describe the same
        // state; it is let go at the end of this block.
        const StoreLock lock(folder);
        const HeldDocuments held(folder);
        const QString copy = freeSibling(folder, QStringLiteral(".repairing-") + stamp);
        copyStoreFiles(folder, copy);
        try {
            // Checksums verified, so that a damaged block is left out rather than copied as it is.
            leveldb::Options options;
            options.paranoid_checks = true;
            options.env = privateFilesEnv();  // the tables and logs it writes are as private as the store's own
            // leveldb's repair turns logs into tables, writes a new MANIFEST and moves files into
            // "lost", all in place; hence the copy.
            const leveldb::Status status = leveldb::RepairDB(copy.toStdString(), options);
            if (!status.ok()) {
                throw CloudError(QStringLiteral("data-loss"), QStringLiteral("leveldb could not repair the copy of %1 (%2)")
                                                                  .arg(folder, QString::fromStdString(status.ToString())));
            }
            // What the repair set aside is in the folder kept as it was.
            QDir(QDir(copy).filePath(QStringLiteral("lost"))).removeRecursively();
            // The second argument reads and recounts the copy, so this line has to stay after
            // RepairDB and before checkStore.
            result.lost = lostDocuments(held, readAndRecount(copy));
            result.unreadable = held.unreadable();
            try {
                result.check = checkStore(copy);
            } catch (const CloudError& e) {
                throw CloudError(QStringLiteral("data-loss"),
                                 QStringLiteral("the repaired copy of %1 still cannot be opened: %2").arg(folder, e.message()));
            }
        } catch (const CloudError&) {
            QDir(copy).removeRecursively();
            throw;
        }
        // The lock follows the folder it was taken in, so no program opens either meanwhile.
        result.keptAside = freeSibling(folder, QStringLiteral(".damaged-") + stamp);
        // The folder must move away first: a rename does not replace a folder that has files in
        // it. If this one fails, nothing has moved and the copy is dropped.
        if (!QDir().rename(folder, result.keptAside)) {
            QDir(copy).removeRecursively();
            throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot rename %1 to %2").arg(folder, result.keptAside));
        }
        if (!QDir().rename(copy, folder)) {
            QDir().rename(result.keptAside, folder);
            throw CloudError(QStringLiteral("unavailable"),
                             QStringLiteral("cannot put the repaired store %1 in place of %2").arg(copy, folder));
        }
    }
    return result;
}

}  // namespace firestore
