#pragma once

#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"
#include "support/forwarding_backend.h"
#include "support/run_task.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace testing_support {

// An in-memory database that records every commit, so that a test can tell "nothing written" and
// "only this key written" apart from writes that happen to leave the same data. A hook can run
// another writer's commit right after a given document was read, as a concurrent client would.
class RecordingBackend final : public ForwardingBackend {
public:
    RecordingBackend() : RecordingBackend(firestore::EmbeddedBackend::inMemory()) {}

    std::vector<std::vector<firestore::Write>> commits;
    // Runs once, right after the first read of the path.
    std::map<QString, std::function<void()>> afterRead;
    // Runs before each commit; what it throws fails that commit, as a lost connection would.
    std::function<void(const std::vector<firestore::Write>&)> beforeCommit;

    firestore::DocumentPtr lookup(const QString& path) override {
        firestore::DocumentPtr doc = ForwardingBackend::lookup(path);
        if (auto hook = afterRead.extract(path)) hook.mapped()();
        return doc;
    }
    void commit(const std::vector<firestore::Write>& writes,
                const std::vector<ReadVersion>& reads = {}) override {
        if (beforeCommit) beforeCommit(writes);
        ForwardingBackend::commit(writes, reads);
        commits.push_back(writes);  // only the commits that went through
    }

    firestore::EmbeddedBackend& inner() { return *m_embedded; }

    // The paths written by all recorded commits, in order.
    QStringList writtenPaths() const {
        QStringList paths;
        for (const auto& commit : commits)
            for (const auto& write : commit) paths << write.path;
        return paths;
    }

private:
    explicit RecordingBackend(const std::shared_ptr<firestore::EmbeddedBackend>& embedded)
        : ForwardingBackend(embedded), m_embedded(embedded) {}

    std::shared_ptr<firestore::EmbeddedBackend> m_embedded;
};

// A recording database installed as the application's client for one test. Data put by the test
// itself is not recorded.
class RecordingFixture : public ::testing::Test {
protected:
    void put(const QString& path, const firestore::Map& data) {
        runTask(m_db.doc(path).set(data));
        m_backend->commits.clear();
    }
    firestore::Map get(const QString& path) { return runTask(m_db.doc(path).get()).data(); }
    bool exists(const QString& path) { return runTask(m_db.doc(path).get()).exists(); }
    firestore::Value field(const QString& path, const QString& key) {
        return runTask(m_db.doc(path).get()).get(key);
    }
    // The ids of a list of records, in order.
    template <class Record>
    static QStringList ids(const QList<Record>& records) {
        QStringList out;
        for (const auto& r : records) out << r.id();
        return out;
    }

    std::shared_ptr<RecordingBackend> m_backend = std::make_shared<RecordingBackend>();
    firestore::Firestore m_db{m_backend};
    firestore::ScopedFirestore m_scoped{m_db};
};

}  // namespace testing_support
