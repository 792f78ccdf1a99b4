/*
 * Passes leveldb's file operations on to the wrapped environment while recording the names they
 * touch, so that an opening can be confirmed or undone. beginOpening() notes the folder's names
 * and CURRENT's text, the overridden calls then sort files into created, held and displaced, and
 * confirmOpening() or undoOpening() settles and clears those sets. Independently of openings, the
 * latest log's name and a marked length are kept for cutLogToMark(). One mutex guards this
 * bookkeeping.
 */
#include "platform/firestore/store_env.h"

#include <unistd.h>

namespace firestore {

namespace {

constexpr char kCurrent[] = "CURRENT";

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The size test leaves out a file named just ".log".
bool isLog(const std::string& name) { return name.size() > 4 && name.ends_with(".log"); }

// Where a file the opening would write over waits, under a name leveldb does not read.
std::string displacedName(const std::string& name) { return name + ".displaced"; }

// leveldb's own diagnostics (LOG, LOG.old) are no part of the store.
bool isInfoLog(const std::string& name) { return name.starts_with("LOG"); }

}  // namespace

StoreEnv::StoreEnv(leveldb::Env* files, std::string folder) : EnvWrapper(files), m_folder(std::move(folder)) {}

StoreEnv::~StoreEnv() {
    // Goes to target() directly, because UnlockFile() of this class answers OK for m_lock without
    // releasing it.
    if (m_lock) target()->UnlockFile(m_lock);
}

leveldb::Status StoreEnv::lock() {
    leveldb::FileLock* lock = nullptr;
    // The override keeps the handle in m_lock; the local pointer only satisfies its signature.
    return LockFile(path("LOCK"), &lock);
}

void StoreEnv::beginOpening() {
    std::vector<std::string> names;
    target()->GetChildren(m_folder, &names);
    std::string current;
    // An empty text tells undoOpening() that there is no CURRENT to restore.
    if (!leveldb::ReadFileToString(target(), path(kCurrent), &current).ok()) current.clear();
    const std::lock_guard guard(m_mutex);
    m_before = std::set<std::string>(names.begin(), names.end());
    m_currentBefore = std::move(current);
    m_created.clear();
    m_held.clear();
    m_opening = true;
}

void StoreEnv::confirmOpening() {
    const std::lock_guard guard(m_mutex);
    m_opening = false;
    // A name made again during the opening has left m_held by now, so this deletes no file that
    // leveldb has since rewritten.
    for (const std::string& name : m_held) target()->RemoveFile(path(name));
    for (const std::string& name : m_displaced) target()->RemoveFile(path(displacedName(name)));
    m_held.clear();
    m_created.clear();
    m_displaced.clear();
}

void StoreEnv::undoOpening() {
    const std::lock_guard guard(m_mutex);
    m_opening = false;
    // Created files go first, since a replacement must leave its name before the displaced file is
    // renamed back to it: the new 000007.log is deleted, then 000007.log.displaced becomes
    // 000007.log. A CURRENT that had contents is spared here and compared below.
    for (const std::string& name : m_created) {
        if (name != kCurrent || m_currentBefore.empty()) target()->RemoveFile(path(name));
    }
    for (const std::string& name : m_displaced) target()->RenameFile(path(displacedName(name)), path(name));
    std::string current;
    if (!m_currentBefore.empty() && (!leveldb::ReadFileToString(target(), path(kCurrent), &current).ok() || current != m_currentBefore)) {
        // Written beside and renamed, as leveldb replaces it, so that CURRENT is never half written.
        const std::string beside = path("CURRENT.restored");
        if (leveldb::WriteStringToFile(target(), m_currentBefore, beside).ok()) target()->RenameFile(beside, path(kCurrent));
    }
    m_held.clear();
    m_created.clear();
    m_displaced.clear();
}

void StoreEnv::markLogEnd() {
    const std::lock_guard guard(m_mutex);
    uint64_t size = 0;
    // With no log seen yet, or its size unknown, the previous mark stands.
    if (m_log.empty() || !target()->GetFileSize(path(m_log), &size).ok()) return;
    m_markedLog = m_log;
    m_markedEnd = size;
}

void StoreEnv::cutLogToMark() {
    const std::lock_guard guard(m_mutex);
    if (m_log.empty()) return;
    // A log begun after the mark holds nothing acknowledged.
    const uint64_t end = m_log == m_markedLog ? m_markedEnd : 0;
    uint64_t size = 0;
    // Cuts only a longer file, as truncate would extend a shorter one with zeros. Marked at 4096
    // and now 5000 bytes long, the log goes back to 4096.
    if (target()->GetFileSize(path(m_log), &size).ok() && size > end) ::truncate(path(m_log).c_str(), off_t(end));
}

// The caller holds m_mutex, which is not recursive. The log's name is noted outside openings too,
// because leveldb also changes logs while it runs.
void StoreEnv::created(const std::string& name) {
    if (isLog(name)) m_log = name;
    if (!m_opening || isInfoLog(name)) return;
    m_created.insert(name);
    m_held.erase(name);  // made again: no longer a file to delete
}

leveldb::Status StoreEnv::NewWritableFile(const std::string& name, leveldb::WritableFile** file) {
    {
        const std::lock_guard guard(m_mutex);
        const std::string made = fileNameOf(name);
        // leveldb may give a new file the number of a leftover its MANIFEST does not name, and
        // write over it: kept aside until the opening is confirmed.
        if (m_opening && m_before.contains(made) && made != kCurrent && !isInfoLog(made) && !m_displaced.contains(made) &&
            target()->RenameFile(name, path(displacedName(made))).ok()) {
            // Done once per name: a second displacement would put the opening's own file in the
            // place of the one kept aside.
            m_displaced.insert(made);
        }
        created(made);
    }
    return target()->NewWritableFile(name, file);
}

leveldb::Status StoreEnv::NewAppendableFile(const std::string& name, leveldb::WritableFile** file) {
    {
        const std::lock_guard guard(m_mutex);
        created(fileNameOf(name));
    }
    return target()->NewAppendableFile(name, file);
}

leveldb::Status StoreEnv::RemoveFile(const std::string& name) {
    {
        const std::lock_guard guard(m_mutex);
        const std::string file = fileNameOf(name);
        if (m_opening && m_before.contains(file)) {
            // leveldb is told that the file is gone, while it stays on disk until the opening is
            // settled.
            m_held.insert(file);
            return leveldb::Status::OK();
        }
        m_created.erase(file);
    }
    return target()->RemoveFile(name);
}

leveldb::Status StoreEnv::RenameFile(const std::string& from, const std::string& to) {
    {
        const std::lock_guard guard(m_mutex);
        const std::string source = fileNameOf(from);
        const std::string destination = fileNameOf(to);
        if (m_opening && !isInfoLog(destination)) {
            // The record follows the file to its new name. A destination that existed before is
            // not listed as created, or undoOpening() would treat it as the opening's own; for
            // CURRENT, the saved text brings back the old contents.
            m_created.erase(source);
            if (!m_before.contains(destination)) m_created.insert(destination);
            m_held.erase(destination);
        }
    }
    return target()->RenameFile(from, to);
}

leveldb::Status StoreEnv::LockFile(const std::string& name, leveldb::FileLock** lock) {
    const std::lock_guard guard(m_mutex);
    // leveldb asks for the lock at each opening and is given the handle already held, so the
    // underlying lock is taken just once.
    if (!m_lock) {
        const leveldb::Status status = target()->LockFile(name, &m_lock);
        if (!status.ok()) {
            m_lock = nullptr;
            return status;
        }
    }
    *lock = m_lock;
    return leveldb::Status::OK();
}

leveldb::Status StoreEnv::UnlockFile(leveldb::FileLock* lock) {
    // leveldb lets go of the lock whenever its handle closes: the store keeps it until it ends.
    if (lock == m_lock) return leveldb::Status::OK();
    return target()->UnlockFile(lock);
}

}  // namespace firestore
