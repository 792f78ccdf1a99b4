#pragma once

#include "platform/async/stream.h"
#include "platform/firestore/firestore_fixture.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"
#include "support/run_task.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>
#include <variant>

namespace testing_support {

// The latest value or error of a live stream, served from the event loop.
template <class T>
class StreamProbe {
public:
    explicit StreamProbe(const async::Stream<T>& stream)
        : m_subscription(stream.subscribe([this](const T& v) { m_last = v; ++m_count; },
                                          [this](const async::CloudError& e) { m_last = e; ++m_count; })) {}

    // Serves the event loop until `count` deliveries in all have arrived (or a second passed).
    void waitFor(int count) {
        QElapsedTimer timer;
        timer.start();
        while (m_count < count && timer.elapsed() < 1000) drainEvents(1);
        drainEvents();
        ASSERT_GE(m_count, count);
    }
    const T& value() const { return std::get<T>(*m_last); }
    bool failed() const { return m_last && std::holds_alternative<async::CloudError>(*m_last); }
    int count() const { return m_count; }

private:
    std::optional<std::variant<T, async::CloudError>> m_last;
    int m_count = 0;
    async::Subscription m_subscription;
};

inline firestore::Timestamp utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return firestore::Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC));
}

// An in-memory database installed as the application's client for one test.
class DatabaseFixture : public ::testing::Test {
protected:
    void put(const QString& path, const firestore::Map& data) { runTask(m_db->doc(path).set(data)); }
    firestore::Map get(const QString& path) { return runTask(m_db->doc(path).get()).data(); }
    bool exists(const QString& path) { return runTask(m_db->doc(path).get()).exists(); }
    firestore::EmbeddedBackend& backend() { return *m_db->embedded(); }
    int reads(const QString& path) { return backend().readCount(path); }

    std::unique_ptr<firestore::Firestore> m_db = firestore::testing::countingInMemory();
    firestore::ScopedFirestore m_scoped{*m_db};
};

}  // namespace testing_support
