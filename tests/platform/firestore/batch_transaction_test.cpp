// Atomic batches (all or nothing, at most 500 writes) and optimistic transactions.
#include "firestore_fixture.h"

#include "platform/async/fake_clock.h"

#include <QTemporaryDir>
#include <qcoro/qcorotimer.h>

namespace firestore::testing {
namespace {

using namespace std::chrono_literals;

TEST_F(FirestoreTest, BatchWritesNothingWhenOneWriteFails) {
    seed("products", {{"p", {{"stock", 1}}}});
    WriteBatch batch = db->batch();
    batch.set(db->doc("products/new"), {{"stock", 5}});
    batch.update(db->doc("products/p"), {{"stock", FieldValue::increment(int64_t(-1))}});
    batch.update(db->doc("products/missing"), {{"stock", 0}});
    EXPECT_EQ(failure(batch.commit()), "not-found");
    EXPECT_FALSE(exists("products/new"));
    EXPECT_EQ(read("products/p"), (Map{{"stock", 1}}));
}

TEST_F(FirestoreTest, BatchWritesNothingWhenStoreRefusesOnePath) {
    backend().failNext("appointments/a1/private", "permission-denied");
    WriteBatch batch = db->batch();
    batch.set(db->doc("appointments/a1"), {{"salonId", "s"}});
    batch.set(db->doc("appointments/a1/private/contact"), {{"clientName", "Ana"}});
    EXPECT_EQ(failure(batch.commit()), "permission-denied");
    EXPECT_FALSE(exists("appointments/a1"));
    // The failure was for the next commit only.
    runTask(db->doc("appointments/a1/private/contact").set({{"clientName", "Ana"}}));
    EXPECT_TRUE(exists("appointments/a1/private/contact"));
}

TEST_F(FirestoreTest, BatchOfMoreThan500WritesFailsBeforeWriting) {
    for (const int n : {500, 501}) {
        WriteBatch batch = db->batch();
        for (int i = 0; i < n; ++i) batch.set(db->doc(QStringLiteral("b%1/d%2").arg(n).arg(i)), {{"i", i}});
        EXPECT_EQ(failure(batch.commit()), n == 500 ? "" : "invalid-argument");
        EXPECT_EQ(runTask(db->collection(QStringLiteral("b%1").arg(n)).count()), n == 500 ? 500 : 0);
    }
}

TEST_F(FirestoreTest, BatchWritesToOneDocumentCompose) {
    WriteBatch batch = db->batch();
    batch.set(db->doc("docs/d"), {{"a", 1}});
    batch.update(db->doc("docs/d"), {{"b", 2}});
    runTask(batch.commit());
    EXPECT_EQ(read("docs/d"), (Map{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(failure(batch.commit()), "failed-precondition");
}

// Reads the counter, lets the other side run, then writes the value read plus one.
QCoro::Task<> incrementSlowly(Firestore& db, int& attempts) {
    co_await db.runTransaction([&db, &attempts](Transaction& tx) -> QCoro::Task<> {
        ++attempts;
        const DocumentReference ref = db.doc("counters/c");
        const DocumentSnapshot snap = co_await tx.get(ref);
        co_await QCoro::sleepFor(5ms);
        tx.update(ref, {{"n", snap.get("n").toInteger() + 1}});
    });
}

TEST_F(FirestoreTest, InterleavedTransactionsRetryAndLoseNoIncrement) {
    async::FakeClock clock;
    async::ScopedClock useClock{clock};
    seed("counters", {{"c", {{"n", 0}}}});
    int attemptsA = 0, attemptsB = 0;
    auto a = incrementSlowly(*db, attemptsA);
    auto b = incrementSlowly(*db, attemptsB);
    runWithClock(std::move(a), clock);
    runWithClock(std::move(b), clock);
    EXPECT_EQ(read("counters/c"), (Map{{"n", 2}}));
    EXPECT_EQ(attemptsA + attemptsB, 3);  // exactly one of them ran again
}

// Adds one to the counter `times` times, each in a transaction that reads it, works a little
// while the other writers run, then writes what it read plus one. A transaction given up on is
// counted, not thrown.
QCoro::Task<> incrementRepeatedly(Firestore& db, int times, int& attempts, int& abandoned, int& finished) {
    for (int i = 0; i < times; ++i) {
        QCoro::Task<> incrementing = db.runTransaction([&db, &attempts](Transaction& tx) -> QCoro::Task<> {
            ++attempts;
            const DocumentReference ref = db.doc("counters/c");
            const DocumentSnapshot snap = co_await tx.get(ref);
            QCoro::Task<> working = async::Clock::instance().sleep(10ms);
            co_await std::move(working);
            tx.update(ref, {{"n", snap.get("n").toInteger() + 1}});
        });
        try {
            co_await std::move(incrementing);
        } catch (const CloudError&) {
            ++abandoned;
        }
    }
    ++finished;
}

// Eight writers on one document of the store on disk: every transaction ends committed, none is
// lost or given up, and the store holds the sum once reopened.
TEST(StoreContention, EightWritersOfOneDocumentLoseAndAbandonNoTransaction) {
    async::FakeClock clock;
    async::ScopedClock useClock{clock};
    QTemporaryDir dir;
    const QString folder = dir.filePath("store");
    constexpr int kWriters = 8, kEach = 5;
    int attempts = 0, abandoned = 0, finished = 0;
    {
        auto db = Firestore::openEmbedded(folder);
        runTask(db->doc("counters/c").set({{"n", 0}}));
        std::vector<QCoro::Task<>> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.push_back(incrementRepeatedly(*db, kEach, attempts, abandoned, finished));
        // Time moves a millisecond at a time, each step after the event loop served what is
        // ready, so that a writer's reply is never left waiting while the clock runs ahead.
        const QDateTime giveUp = clock.now().addSecs(600);
        while (finished < kWriters && clock.now() < giveUp) {
            QCoreApplication::processEvents();
            clock.advance(1ms);
        }
        ASSERT_EQ(finished, kWriters);
        for (QCoro::Task<>& writer : writers) runTask(std::move(writer));
    }
    EXPECT_EQ(abandoned, 0);
    EXPECT_GT(attempts, kWriters * kEach) << "the writers met on the document";
    auto reopened = Firestore::openEmbedded(folder);
    EXPECT_EQ(runTask(reopened->doc("counters/c").get()).data(), (Map{{"n", int64_t(kWriters * kEach)}}));
}

// Each attempt sees the counter change under it, so the transaction never commits.
QCoro::Task<> alwaysConflicting(Firestore& db, std::vector<QDateTime>& attempts) {
    co_await db.runTransaction([&db, &attempts](Transaction& tx) -> QCoro::Task<> {
        attempts.push_back(async::Clock::instance().now());
        const DocumentReference ref = db.doc("counters/c");
        co_await tx.get(ref);
        const Map outside{{"n", FieldValue::increment(int64_t(1))}};  // a writer outside the transaction
        co_await ref.update(outside);
        tx.update(ref, {{"n", -1}});
    });
}

TEST_F(FirestoreTest, TransactionRetriesAfterGrowingJitteredDelaysThenGivesUp) {
    async::FakeClock clock;
    async::ScopedClock useClock{clock};
    seed("counters", {{"c", {{"n", 0}}}});
    std::vector<QDateTime> attempts;
    QString code;
    try {
        runWithClock(alwaysConflicting(*db, attempts), clock);
    } catch (const CloudError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, "aborted");
    ASSERT_EQ(attempts.size(), 5u);
    EXPECT_EQ(read("counters/c"), (Map{{"n", 5}}));
    // Each delay lies within half its base either side; the base starts at a second and grows by half.
    double base = 1000;
    for (size_t i = 1; i < attempts.size(); ++i, base *= 1.5) {
        const qint64 waited = attempts[i - 1].msecsTo(attempts[i]);
        EXPECT_GE(waited, qint64(base / 2)) << "before attempt " << i + 1;
        EXPECT_LE(waited, qint64(base * 1.5)) << "before attempt " << i + 1;
    }
}

QCoro::Task<> throwAfterWrite(Firestore& db, Transaction& tx) {
    co_await tx.get(db.doc("orders/o"));
    tx.update(db.doc("orders/o"), {{"status", "confirmed"}});
    throw CloudError("failed-precondition", "stop");
}

QCoro::Task<> updateMissing(Firestore& db, Transaction& tx) {
    co_await tx.get(db.doc("orders/o"));
    tx.update(db.doc("orders/o"), {{"status", "confirmed"}});
    tx.update(db.doc("products/none"), {{"stock", 1}});
}

QCoro::Task<> readAfterWrite(Firestore& db, Transaction& tx) {
    tx.update(db.doc("orders/o"), {{"status", "confirmed"}});
    co_await tx.get(db.doc("orders/o"));
}

TEST_F(FirestoreTest, TransactionFailuresWriteNothingAndAreNotRetried) {
    seed("orders", {{"o", {{"status", "pending"}}}});
    const struct {
        const char* name;
        QCoro::Task<> (*body)(Firestore&, Transaction&);
        const char* code;
    } cases[] = {
        {"ThrownByFunction", throwAfterWrite, "failed-precondition"},
        {"UpdateOfMissingDocument", updateMissing, "not-found"},
        {"ReadAfterWrite", readAfterWrite, "invalid-argument"},
    };
    for (const auto& c : cases) {
        int attempts = 0;
        Firestore& client = *db;
        const auto body = c.body;
        EXPECT_EQ(failure(db->runTransaction([&client, &attempts, body](Transaction& tx) {
            ++attempts;
            return body(client, tx);
        })),
                  c.code)
            << c.name;
        EXPECT_EQ(attempts, 1) << c.name;
        EXPECT_EQ(read("orders/o"), (Map{{"status", "pending"}})) << c.name;
    }
}

// Confirms an order: takes its line's quantity out of the product's stock.
QCoro::Task<> confirmOrder(Firestore& db) {
    co_await db.runTransaction([&db](Transaction& tx) -> QCoro::Task<> {
        const DocumentSnapshot order = co_await tx.get(db.doc("orders/o"));
        const Map line = order.get("items").toArray().at(0).toMap();
        const DocumentReference product = db.doc("products/" + line.at("productId").toString());
        co_await tx.get(product);
        tx.update(product, {{"stock", FieldValue::increment(-line.at("quantity").toInteger())}});
        tx.update(db.doc("orders/o"), {{"status", "confirmed"}});
    });
}

TEST_F(FirestoreTest, TransactionCommitsReadsAndWritesTogether) {
    seed("orders", {{"o", {{"status", "pending"}, {"items", Array{Map{{"productId", "p"}, {"quantity", 2}}}}}}});
    seed("products", {{"p", {{"stock", 10}}}});
    runTask(confirmOrder(*db));
    EXPECT_EQ(read("products/p"), (Map{{"stock", 8}}));
    EXPECT_EQ(read("orders/o").at("status"), Value("confirmed"));
}

QCoro::Task<> incrementOnce(Firestore& db, int& attempts) {
    co_await db.runTransaction([&db, &attempts](Transaction& tx) -> QCoro::Task<> {
        ++attempts;
        tx.update(db.doc("counters/c"), {{"n", FieldValue::increment(int64_t(1))}});
        co_return;
    });
}

TEST_F(FirestoreTest, InjectedAbortIsRetried) {
    async::FakeClock clock;
    async::ScopedClock useClock{clock};
    seed("counters", {{"c", {{"n", 0}}}});
    backend().failNext("counters/c", "aborted");
    int attempts = 0;
    runWithClock(incrementOnce(*db, attempts), clock);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(read("counters/c"), (Map{{"n", 1}}));
}

}  // namespace
}  // namespace firestore::testing
