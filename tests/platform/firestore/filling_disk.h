#pragma once

#include "platform/firestore/private_env.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <leveldb/env.h>
#include <memory>
#include <mutex>

namespace firestore::testing {

// The files of a store on a disk that fills up, as leveldb reaches them: once full, the disk
// fails writes the way chosen, with the system's "no space left" error, until it is freed.
class FillingDisk final : public leveldb::EnvWrapper {
public:
    enum class Failing {
        // An append writes what still fits (room bytes), then fails.
        Writes,
        // Appends are taken but writing them out fails: the file keeps them and writes them out
        // when it is closed, so a failed record may still reach the disk whole.
        FlushesKeepingData,
        // No new file can be made; the files already open take writes.
        NewFiles,
    };

    FillingDisk() : EnvWrapper(privateFilesEnv()) {}

    void fill(Failing how, size_t room = 0) {
        const std::lock_guard guard(m_mutex);
        m_full = true;
        m_how = how;
        m_room = room;
    }
    void free() {
        const std::lock_guard guard(m_mutex);
        m_full = false;
    }

    leveldb::Status NewWritableFile(const std::string& name, leveldb::WritableFile** file) override {
        if (failing(Failing::NewFiles)) return noSpace(name);
        leveldb::WritableFile* target = nullptr;
        const leveldb::Status status = EnvWrapper::NewWritableFile(name, &target);
        *file = status.ok() ? new File(*this, name, target) : nullptr;
        return status;
    }

private:
    static leveldb::Status noSpace(const std::string& name) { return leveldb::Status::IOError(name, std::strerror(ENOSPC)); }

    bool failing(Failing how) {
        const std::lock_guard guard(m_mutex);
        return m_full && m_how == how;
    }

    // How many of n bytes still fit on the disk when it fails writes; takes them.
    size_t take(size_t n) {
        const std::lock_guard guard(m_mutex);
        if (!m_full || m_how != Failing::Writes) return n;
        const size_t taken = std::min(n, m_room);
        m_room -= taken;
        return taken;
    }

    class File final : public leveldb::WritableFile {
    public:
        File(FillingDisk& disk, std::string name, leveldb::WritableFile* target)
            : m_disk(disk), m_name(std::move(name)), m_target(target) {}
        leveldb::Status Append(const leveldb::Slice& data) override {
            const size_t fits = m_disk.take(data.size());
            if (fits > 0) {
                const leveldb::Status status = m_target->Append(leveldb::Slice(data.data(), fits));
                if (!status.ok()) return status;
            }
            return fits == data.size() ? leveldb::Status::OK() : noSpace(m_name);
        }
        leveldb::Status Flush() override {
            if (m_disk.failing(Failing::FlushesKeepingData)) return noSpace(m_name);
            return m_target->Flush();
        }
        leveldb::Status Sync() override {
            if (m_disk.failing(Failing::FlushesKeepingData) || m_disk.failing(Failing::Writes)) return noSpace(m_name);
            return m_target->Sync();
        }
        leveldb::Status Close() override { return m_target->Close(); }

    private:
        FillingDisk& m_disk;
        std::string m_name;
        std::unique_ptr<leveldb::WritableFile> m_target;
    };

    std::mutex m_mutex;
    bool m_full = false;
    Failing m_how = Failing::Writes;
    size_t m_room = 0;
};

}  // namespace firestore::testing
