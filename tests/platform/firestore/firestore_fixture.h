#pragma once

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

// An in-memory database with helpers to seed and read documents.
class FirestoreTest : public ::testing::Test {
protected:
    std::unique_ptr<Firestore> db = Firestore::inMemory();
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
