#include "platform/firestore/store_repair.h"

#include "platform/firestore/private_env.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <leveldb/db.h>
#include <leveldb/env.h>

namespace firestore {

namespace {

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
        if (!status.ok()) {
            throw CloudError(QStringLiteral("unavailable"),
                             QStringLiteral("store already in use: the document store in %1 is open in another program "
                                            "(or another copy of this one)")
                                 .arg(folder));
        }
    }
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
    for (int n = 2; QFileInfo::exists(path); ++n) path = folder + suffix + QStringLiteral("-%1").arg(n);
    return path;
}

// Copies the files of a store folder (leveldb keeps no sub-folder) into a new private folder.
void copyStoreFiles(const QString& from, const QString& to) {
    if (!QDir().mkdir(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot create the folder %1").arg(to));
    }
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName() == QLatin1String("LOCK")) continue;
        if (!QFile::copy(file.filePath(), QDir(to).filePath(file.fileName()))) {
            QDir(to).removeRecursively();
            throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot copy %1 to %2").arg(file.filePath(), to));
        }
    }
}

}  // namespace

StoreCheck checkStore(const QString& folder) {
    requireFolder(folder);
    const std::unique_ptr<LevelStore> store = LevelStore::open(folder);
    StoreCheck check;
    store->load([&](std::string_view, std::string) { ++check.documents; },
                [&](const LevelStore::Damaged& d) { check.damaged.push_back(d); });
    return check;
}

StoreRepair repairStore(const QString& folder) {
    requireFolder(folder);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    StoreRepair result;
    {
        const StoreLock lock(folder);
        const QString copy = freeSibling(folder, QStringLiteral(".repairing-") + stamp);
        copyStoreFiles(folder, copy);
        // The tables and logs the repair writes are as private as the store's own.
        leveldb::Options options;
        options.env = privateFilesEnv();
        const leveldb::Status status = leveldb::RepairDB(copy.toStdString(), options);
        try {
            if (!status.ok()) {
                throw CloudError(QStringLiteral("data-loss"), QStringLiteral("leveldb could not repair the copy of %1 (%2)")
                                                                  .arg(folder, QString::fromStdString(status.ToString())));
            }
            result.check = checkStore(copy);
        } catch (const CloudError&) {
            QDir(copy).removeRecursively();
            throw;
        }
        // The lock follows the folder it was taken in, so no program opens either meanwhile.
        result.keptAside = freeSibling(folder, QStringLiteral(".damaged-") + stamp);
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
