#pragma once

namespace leveldb {
class Env;
}

namespace firestore {

// leveldb's default environment, except that every file the store creates is for the owner
// alone (0600) and every folder too (0700): the store holds password digests, clients' names and
// phone numbers. Lives as long as the process, like the default environment.
leveldb::Env* privateFilesEnv();

}  // namespace firestore
