#pragma once

#include <leveldb/env.h>
#include <mutex>
#include <set>
#include <string>

namespace firestore {

// The environment through which one store reaches its folder, over the environment of its files
// (private_env.h, or one that injects faults in tests). It is what lets the store close and
// reopen its leveldb handle safely:
// - the store's lock is kept from lock() until this environment ends, across every closing and
//   reopening of the handle, so that no other program takes the store in between;
// - during an opening, no file that the folder held before is deleted or written over, and what
//   the opening wrote can be taken back: leveldb's opening drops the files its MANIFEST does not
//   name, and a store refused once leveldb has opened it must be left as it was;
// - it knows where the current write-ahead log ended after the last acknowledged write, so that
//   what a failed write left in it can be cut off before the store is opened again.
class StoreEnv final : public leveldb::EnvWrapper {
public:
    StoreEnv(leveldb::Env* files, std::string folder);
    ~StoreEnv() override;
    StoreEnv(const StoreEnv&) = delete;
    StoreEnv& operator=(const StoreEnv&) = delete;

    // Takes the store's lock; leveldb's status when another holder or the folder prevents it.
    leveldb::Status lock();

    // An opening starts: from now on the files the folder holds are not deleted.
    void beginOpening();
    // The opening was checked: the files leveldb let go of meanwhile are deleted now.
    void confirmOpening();
    // The opening was refused and leveldb's handle is closed: the files the opening created are
    // deleted and CURRENT names the MANIFEST it named before.
    void undoOpening();

    // The current log ends here: called after each acknowledged write.
    void markLogEnd();
    // leveldb's handle is closed after a failed write: whatever the log received after the last
    // acknowledged write is cut off, so that reopening finds neither a torn record nor the
    // failed write.
    void cutLogToMark();

    leveldb::Status NewWritableFile(const std::string& name, leveldb::WritableFile** file) override;
    leveldb::Status NewAppendableFile(const std::string& name, leveldb::WritableFile** file) override;
    leveldb::Status RemoveFile(const std::string& name) override;
    leveldb::Status RenameFile(const std::string& from, const std::string& to) override;
    leveldb::Status LockFile(const std::string& name, leveldb::FileLock** lock) override;
    leveldb::Status UnlockFile(leveldb::FileLock* lock) override;

private:
    std::string path(const std::string& fileName) const { return m_folder + '/' + fileName; }
    void created(const std::string& name);

    const std::string m_folder;
    std::mutex m_mutex;  // leveldb's background thread creates and deletes files too
    leveldb::FileLock* m_lock = nullptr;
    bool m_opening = false;
    std::set<std::string> m_before;    // the folder's files when the opening began
    std::string m_currentBefore;       // and CURRENT's contents
    std::set<std::string> m_created;   // by the opening
    std::set<std::string> m_held;      // files leveldb deleted during the opening, kept until confirmed
    std::set<std::string> m_displaced; // files the opening wrote over, kept aside until confirmed
    std::string m_log;                 // the log leveldb writes to
    std::string m_markedLog;
    uint64_t m_markedEnd = 0;
};

}  // namespace firestore
