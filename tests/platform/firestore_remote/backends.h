#pragma once

#include "emulator.h"
#include "platform/firestore/firestore_fixture.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/remote/remote_backend.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace firestore::remote::testing {

using firestore::testing::failure;
using firestore::testing::ids;
using firestore::testing::runWithClock;
using testing_support::runTask;

enum class BackendKind { Embedded, Emulator };

inline std::string backendName(const ::testing::TestParamInfo<BackendKind>& info) {
    return info.param == BackendKind::Embedded ? "Embedded" : "Emulator";
}

// The code of the CloudError that the task fails with ("" when it succeeds), with a fake clock's
// sleeps passing at once.
template <class T>
QString failureWithClock(async::FakeClock& clock, QCoro::Task<T>&& task) {
    try {
        firestore::testing::runWithClock(std::move(task), clock);
    } catch (const CloudError& e) {
        return e.code();
    }
    return {};
}

// Serves the event loop until done() holds or the time is up; returns done(). The emulator, a Java
// process, can take seconds to pass a change on while the whole suite runs beside it under the
// sanitizers: the limit only bounds a failing wait.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A project of its own for each test, so that tests may run side by side on one emulator.
inline QString freshProjectId() {
    static int n = 0;
    return QStringLiteral("corvane-test-%1-%2").arg(::getpid()).arg(++n);
}

inline std::shared_ptr<RemoteBackend> emulatorBackend(const Emulator& emulator, const QString& projectId) {
    RemoteOptions options;
    options.projectId = projectId;
    options.endpoint = emulator.host();
    options.plaintext = true;
    auto backend = std::make_shared<RemoteBackend>(options);
    backend->setIdToken(QStringLiteral("owner"));  // the emulator's administrator: rules do not apply
    return backend;
}

// The same behaviour checked against each backend: the embedded one, and the cloud backend
// talking to the official emulator. Two clients share one database, as two machines would.
class BackendTest : public ::testing::TestWithParam<BackendKind> {
protected:
    void SetUp() override {
        if (GetParam() == BackendKind::Embedded) {
            db = Firestore::inMemory();
            other = std::make_unique<Firestore>(db->backend());
            return;
        }
        const Emulator* emulator = Emulator::shared();
        if (!emulator) GTEST_SKIP() << "Skipped: no document database emulator here: " << Emulator::unavailableReason().toStdString();
        project = freshProjectId();
        ASSERT_TRUE(emulator->reset(project)) << "the emulator did not clear its data";
        db = std::make_unique<Firestore>(emulatorBackend(*emulator, project));
        other = std::make_unique<Firestore>(emulatorBackend(*emulator, project));
    }

    // One more client of the same database.
    std::unique_ptr<Firestore> client() const {
        if (GetParam() == BackendKind::Embedded) return std::make_unique<Firestore>(db->backend());
        return std::make_unique<Firestore>(emulatorBackend(*Emulator::shared(), project));
    }

    void seed(const QString& collection, const std::vector<std::pair<QString, Map>>& docs) {
        WriteBatch batch = db->batch();
        for (const auto& [id, data] : docs) batch.set(db->collection(collection).doc(id), data);
        runTask(batch.commit());
    }
    Map read(const QString& path) { return runTask(db->doc(path).get()).data(); }
    bool exists(const QString& path) { return runTask(db->doc(path).get()).exists(); }

    std::unique_ptr<Firestore> db;
    std::unique_ptr<Firestore> other;  // a second client of the same database
    QString project;                   // the emulator's project of this test
};

}  // namespace firestore::remote::testing
