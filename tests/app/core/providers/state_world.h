#pragma once

#include "app/core/services/auth_test_world.h"
#include "app/core/services/database_service.h"
#include "platform/auth/auth_fixture.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/state/container.h"
#include "support/pending_work.h"

#include <QElapsedTimer>
#include <vector>

namespace state_testing {

using testing_support::drainEvents;
using testing_support::runTask;

inline firestore::Timestamp utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return firestore::Timestamp::fromDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC));
}
inline QDateTime utcTime(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// The application's state over the embedded identity and document backends, in memory, with a
// fake clock: the owner's account exists, nobody is signed in yet. The cloud's REST host is a
// stand-in on the loopback address that finds nothing, so no test reaches the network.
class StateWorld : public ::testing::Test, public auth_testing::AuthWorld {
protected:
    StateWorld() {
        auth::Auth::setInstance(client.get());
        DatabaseService::clearUserCache();
        restServer.answer(testing_support::RestTestServer::Answer{404, "{}"});
        restHost.use(restServer.origin());
    }
    ~StateWorld() override {
        m_kept.clear();
        auth::Auth::setInstance(nullptr);
    }

    void put(const QString& path, const firestore::Map& data) { runTask(db->doc(path).set(data)); }
    void update(const QString& path, const firestore::Map& data) { runTask(db->doc(path).update(data)); }
    void remove(const QString& path) { runTask(db->doc(path).remove()); }
    firestore::Map get(const QString& path) { return runTask(db->doc(path).get()).data(); }
    firestore::EmbeddedBackend& backend() { return *db->embedded(); }

    // The owner's salon "s1" in the given zone, with extra keys.
    void putSalon(firestore::Map extra = {}, const QString& id = QStringLiteral("s1")) {
        firestore::Map data{{"ownerId", owner.uid}, {"name", "Salon Nour"}, {"createdAt", utc(2024, 1, 1)}};
        for (auto& [k, v] : extra) data[k] = v;
        put("salons/" + id, data);
    }
    void putAppointment(const QString& id, const firestore::Timestamp& at, const QString& salonId = "s1") {
        put("appointments/" + id, {{"salonId", salonId},
                                   {"clientId", ""},
                                   {"serviceName", "Coupe"},
                                   {"status", "upcoming"},
                                   {"dateTime", at},
                                   {"createdAt", utc(2024, 1, 1)}});
    }

    // Keeps a provider alive as a view would, for the rest of the test.
    template <class P>
    void keep(const P& provider) {
        m_kept.push_back(container.listen(provider, [](const auto&) {}));
    }
    // Lets a view stop watching everything it watched.
    void releaseAll() { m_kept.clear(); }

    // Serves the event loop until done() holds or a second has passed.
    template <class F>
    bool waitUntil(F done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 1000) drainEvents(1);
        drainEvents();
        return done();
    }
    // The value of a future or stream provider, once it is neither loading nor reloading.
    template <class P>
    typename P::Value settled(const P& provider) {
        waitUntil([&] { return !container.read(provider).isLoading(); });
        return container.read(provider);
    }
    // The data of a future or stream provider once it satisfies pred.
    template <class P, class F>
    typename P::Value::value_type dataWhen(const P& provider, F pred) {
        const bool ok = waitUntil([&] {
            const auto v = container.read(provider);
            return !v.isLoading() && v.hasValue() && !v.hasError() && pred(v.value());
        });
        EXPECT_TRUE(ok) << "the provider never delivered the expected data";
        return container.read(provider).valueOr({});
    }
    template <class P>
    typename P::Value::value_type data(const P& provider) {
        return dataWhen(provider, [](const auto&) { return true; });
    }

    firestore::ScopedFirestore scopedDb{*db};
    testing_support::RestTestServer restServer;
    testing_support::RestHostSettings restHost;
    testing_support::PendingWorkFinisher pendingWork{clock};  // runs once the container below is gone
    state::Container container;

private:
    std::vector<async::Subscription> m_kept;
};

}  // namespace state_testing
