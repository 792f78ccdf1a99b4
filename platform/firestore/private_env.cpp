#include "platform/firestore/private_env.h"

#include <fcntl.h>
#include <leveldb/env.h>
#include <sys/stat.h>
#include <unistd.h>

namespace firestore {

namespace {

// Creates the file for the owner alone before leveldb opens it, so that it is never readable
// by others, not even for a moment; an existing file is made the owner's alone.
void makePrivateFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return;  // leveldb's own open then reports the failure
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}

class PrivateFilesEnv final : public leveldb::EnvWrapper {
public:
    PrivateFilesEnv() : EnvWrapper(leveldb::Env::Default()) {}

    leveldb::Status NewWritableFile(const std::string& name, leveldb::WritableFile** file) override {
        makePrivateFile(name);
        return target()->NewWritableFile(name, file);
    }
    leveldb::Status NewAppendableFile(const std::string& name, leveldb::WritableFile** file) override {
        makePrivateFile(name);
        return target()->NewAppendableFile(name, file);
    }
    leveldb::Status NewLogger(const std::string& name, leveldb::Logger** logger) override {
        makePrivateFile(name);
        return target()->NewLogger(name, logger);
    }
    leveldb::Status LockFile(const std::string& name, leveldb::FileLock** lock) override {
        makePrivateFile(name);
        return target()->LockFile(name, lock);
    }
    leveldb::Status CreateDir(const std::string& name) override {
        const leveldb::Status status = target()->CreateDir(name);
        ::chmod(name.c_str(), S_IRWXU);
        return status;
    }
};

}  // namespace

leveldb::Env* privateFilesEnv() {
    static PrivateFilesEnv* env = new PrivateFilesEnv();  // never destroyed: background threads use it
    return env;
}

}  // namespace firestore
