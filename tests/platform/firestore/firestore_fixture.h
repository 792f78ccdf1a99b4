#pragma once

#include "platform/async/fake_clock.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace firestore::testing {

using testing_support::drainEvents;
using testing_support::runTask;

inline QStringList ids(const QuerySnapshot& snap) {
    QStringList out;
    for (const DocumentSnapshot& d : snap.docs()) out << d.id();
    return out;
}

// The code of the CloudError that the task fails with, or "" when it succeeds.
template <class T>
QString failure(QCoro::Task<T>&& task) {
    try {
        runTask(std::move(task));
    } catch (const CloudError& e) {
        return e.code();
    }
    return {};
}

namespace detail {
// Sets done once task has finished, whether it succeeded or failed.
struct MarkDone {
    bool& done;
    ~MarkDone() { done = true; }
};
template <class T>
QCoro::Task<T> markingDone(QCoro::Task<T> task, bool& done) {
    MarkDone mark{done};
    T result = co_await std::move(task);
    co_return result;
}
inline QCoro::Task<> markingDone(QCoro::Task<> task, bool& done) {
    MarkDone mark{done};
    co_await std::move(task);
}
}  // namespace detail

// Runs a task to completion from a test, serving the event loop, and runs the fake clock's
// sleeps and timers, one at a time, whenever the task waits for nothing else.
template <class T>
auto runWithClock(QCoro::Task<T>&& task, async::FakeClock& clock) {
    bool done = false;
    auto running = detail::markingDone(std::move(task), done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done) break;
        if (const auto due = clock.nextDue()) {
            clock.advance(std::chrono::milliseconds(std::max<qint64>(0, clock.now().msecsTo(*due))));
        } else {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    return runTask(std::move(running));
}

// An in-memory database whose reads are counted (EmbeddedBackend::readCount).
inline std::unique_ptr<Firestore> countingInMemory() {
    auto db = Firestore::inMemory();
    db->embedded()->countReads();
    return db;
}

// An in-memory database with helpers to seed and read documents.
class FirestoreTest : public ::testing::Test {
protected:
    std::unique_ptr<Firestore> db = countingInMemory();
    EmbeddedBackend& backend() { return *db->embedded(); }

    void seed(const QString& collection, const std::vector<std::pair<QString, Map>>& docs) {
        WriteBatch batch = db->batch();
        for (const auto& [id, data] : docs) batch.set(db->collection(collection).doc(id), data);
        runTask(batch.commit());
    }
    Map read(const QString& path) { return runTask(db->doc(path).get()).data(); }
    bool exists(const QString& path) { return runTask(db->doc(path).get()).exists(); }
};

}  // namespace firestore::testing
