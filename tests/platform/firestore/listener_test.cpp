// Live results: delivered from the event loop, only when a listener's result changed, and never
// after the subscription ended.
#include "firestore_fixture.h"

namespace firestore::testing {
namespace {

// Keeps what a stream delivered.
template <class T>
struct Recorder {
    // The callbacks capture this, so a Recorder must stay at one address for as long as its
    // subscription lives. Tests that need many of them hold each through a unique_ptr, since a
    // vector that grows moves its elements.
    explicit Recorder(const async::Stream<T>& stream)
        : subscription(stream.subscribe([this](const T& v) { values.push_back(v); },
                                        [this](const CloudError& e) { errors.push_back(e.code()); })) {}
    std::vector<T> values;
    QStringList errors;
    // Declared last on purpose: members are initialised in order, so values and errors exist
    // before subscribe() gets the callbacks that write to them, and they are destroyed only after
    // the subscription.
    async::Subscription subscription;
};

// One write and the ids the listener must show after it. An empty list and none differ: the first
// expects a delivery of an empty result, the second expects no delivery.
struct Step {
    const char* name;
    std::function<void(Firestore&)> write;
    std::optional<QStringList> delivered;  // none: nothing may be delivered
};

TEST_F(FirestoreTest, QueryListenerDeliversEachChangedResultOnly) {
    seed("appointments", {{"a1", {{"salonId", "s1"}, {"status", "upcoming"}}}, {"a2", {{"salonId", "s2"}}}});
    Recorder<QuerySnapshot> rec(db->collection("appointments").where("salonId", Op::Equal, "s1").snapshots());
    EXPECT_TRUE(rec.values.empty()) << "the first result must not arrive inside subscribe()";
    drainEvents();
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(ids(rec.values.back()), QStringList{"a1"});

    // The steps run in this order on one database and build on each other. RewrittenUnchanged
    // writes the status that Modified left in a1, and the revert step relies on the integer price
    // 1 that the step before it gave a3.
    const Step steps[] = {
        {"Added", [](Firestore& db) { runTask(db.doc("appointments/a3").set({{"salonId", "s1"}})); }, QStringList{"a1", "a3"}},
        {"Modified", [](Firestore& db) { runTask(db.doc("appointments/a1").update({{"status", "completed"}})); },
         QStringList{"a1", "a3"}},
        {"OtherSalonChanged", [](Firestore& db) { runTask(db.doc("appointments/a2").update({{"status", "x"}})); }, std::nullopt},
        {"RewrittenUnchanged",
         [](Firestore& db) { runTask(db.doc("appointments/a1").set({{"salonId", "s1"}, {"status", "completed"}})); },
         std::nullopt},
        {"IntegerBecomesDouble", [](Firestore& db) { runTask(db.doc("appointments/a3").update({{"price", 1}})); },
         QStringList{"a1", "a3"}},
        {"ChangedAndRevertedBeforeDelivery",
         [](Firestore& db) {
             // Both commits apply before the event loop runs again.
             auto change = db.doc("appointments/a3").update({{"price", 1.0}});
             // a3 already holds the integer 1, so 1.0 changes only the type and this write
             // restores it. With both applied before a delivery, the result equals the last one
             // delivered and the listener stays silent.
             auto back = db.doc("appointments/a3").update({{"price", 1}});
             runTask(std::move(change));
             runTask(std::move(back));
         },
         std::nullopt},
        {"MovedToOtherSalon", [](Firestore& db) { runTask(db.doc("appointments/a3").update({{"salonId", "s2"}})); },
         QStringList{"a1"}},
        {"Removed", [](Firestore& db) { runTask(db.doc("appointments/a1").remove()); }, QStringList{}},
        {"RemovedAgain", [](Firestore& db) { runTask(db.doc("appointments/a1").remove()); }, std::nullopt},
    };
    for (const Step& step : steps) {
        const size_t before = rec.values.size();
        step.write(*db);
        drainEvents();
        if (!step.delivered) {
            EXPECT_EQ(rec.values.size(), before) << step.name;
            continue;
        }
        // At least one delivery is required, not exactly one. Together with the first result
        // asserted above, this also makes the index size() - 2 below valid.
        ASSERT_GE(rec.values.size(), before + 1) << step.name;
        EXPECT_EQ(ids(rec.values.back()), *step.delivered) << step.name;
        // Two neighbouring deliveries must differ even where the ids are equal, as after Modified,
        // where a1 and a3 stay and only the status of a1 changed.
        EXPECT_NE(rec.values.back(), rec.values[rec.values.size() - 2]) << step.name;
    }
    EXPECT_EQ(rec.values.back().size(), 0u);
    EXPECT_TRUE(rec.errors.isEmpty());
}

TEST_F(FirestoreTest, ListenerShowsLatestDataOfModifiedDocument) {
    seed("items", {{"a", {{"n", 1}}}});
    Recorder<QuerySnapshot> rec(db->collection("items").snapshots());
    drainEvents();
    runTask(db->doc("items/a").update({{"n", 2}}));
    drainEvents();
    // The assertion ends the test here if a delivery is absent, before values[1] is read.
    ASSERT_EQ(rec.values.size(), 2u);
    // The first snapshot still shows 1 after the update: a delivered result does not follow later
    // writes.
    EXPECT_EQ(rec.values[0].docs().at(0).get("n"), Value(1));
    EXPECT_EQ(rec.values[1].docs().at(0).get("n"), Value(2));
}

TEST_F(FirestoreTest, NothingIsDeliveredInsideTheWritersCall) {
    Recorder<QuerySnapshot> rec(db->collection("items").snapshots());
    drainEvents();
    auto write = db->doc("items/a").set({{"n", 1}});
    // The one value is the empty first result from the drain above. The write has been started,
    // but its delivery must wait for the event loop.
    EXPECT_EQ(rec.values.size(), 1u);
    runTask(std::move(write));
    drainEvents();
    EXPECT_EQ(rec.values.size(), 2u);
}

TEST_F(FirestoreTest, CancellingStopsDeliveryAtOnce) {
    Recorder<QuerySnapshot> query(db->collection("items").snapshots());
    Recorder<DocumentSnapshot> doc(db->doc("items/a").snapshots());
    // Both kinds of listener count, from the moment they subscribe and before the event loop has
    // delivered anything.
    EXPECT_EQ(backend().listenerCount(), 2);
    drainEvents();
    auto write = db->doc("items/a").set({{"n", 1}});  // deliveries are now queued
    query.subscription.cancel();
    doc.subscription.cancel();
    EXPECT_EQ(backend().listenerCount(), 0);
    runTask(std::move(write));
    drainEvents();
    // Each keeps only its first result. The change was queued before cancel(), so this shows that
    // cancelling also drops deliveries already waiting.
    EXPECT_EQ(query.values.size(), 1u);
    EXPECT_EQ(doc.values.size(), 1u);
}

TEST_F(FirestoreTest, LimitedListenerFollowsItsWindowOnly) {
    seed("items", {{"a", {{"n", 1}}}, {"b", {{"n", 2}}}, {"c", {{"n", 3}}}});
    Recorder<QuerySnapshot> rec(db->collection("items").orderBy("n").limit(2).snapshots());
    drainEvents();
    // The window moves as follows: a(1), b(2) at first; c going from 3 to 4 stays third, so
    // nothing is sent; without a it is b(2), c(4); then d(0) enters in front and pushes c out.
    EXPECT_EQ(ids(rec.values.back()), (QStringList{"a", "b"}));
    runTask(db->doc("items/c").update({{"n", 4}}));  // outside the window
    drainEvents();
    EXPECT_EQ(rec.values.size(), 1u);
    runTask(db->doc("items/a").remove());  // the next one moves into the window
    drainEvents();
    EXPECT_EQ(ids(rec.values.back()), (QStringList{"b", "c"}));
    runTask(db->doc("items/d").set({{"n", 0}}));
    drainEvents();
    EXPECT_EQ(ids(rec.values.back()), (QStringList{"d", "b"}));
}

TEST_F(FirestoreTest, DocumentListenerFollowsCreationChangeAndDeletion) {
    Recorder<DocumentSnapshot> rec(db->doc("users/u1").snapshots());
    drainEvents();
    ASSERT_EQ(rec.values.size(), 1u);
    // A missing document is a result too: the listener first delivers a snapshot that does not
    // exist, not silence or an error.
    EXPECT_FALSE(rec.values[0].exists());
    const DocumentReference ref = db->doc("users/u1");
    runTask(ref.set({{"type", "owner"}}));
    drainEvents();
    runTask(ref.set({{"type", "owner"}}));  // unchanged
    drainEvents();
    runTask(ref.update({{"lang", "fr"}}));
    drainEvents();
    runTask(ref.remove());
    drainEvents();
    // Four values for four writes and the first result: missing, created, lang added, removed. The
    // second set() repeats the stored data and delivers nothing.
    ASSERT_EQ(rec.values.size(), 4u);
    EXPECT_EQ(rec.values[1].data(), (Map{{"type", "owner"}}));
    EXPECT_EQ(rec.values[2].get("lang"), Value("fr"));
    EXPECT_FALSE(rec.values[3].exists());
    // A snapshot of a removed document still knows which document it stands for.
    EXPECT_EQ(rec.values[3].id(), "u1");
}

TEST_F(FirestoreTest, ManyListenersEachGetOneDelivery) {
    std::vector<std::unique_ptr<Recorder<QuerySnapshot>>> recs;
    for (int i = 0; i < 20; ++i) {
        recs.push_back(std::make_unique<Recorder<QuerySnapshot>>(
            db->collection("appointments").where("salonId", Op::Equal, i % 2 ? "s1" : "s2").snapshots()));
    }
    drainEvents();
    runTask(db->doc("appointments/a").set({{"salonId", "s1"}}));
    drainEvents();
    // Odd listeners watch s1 and get the empty first result plus the new document, so 2. Even ones
    // watch s2, which the write does not touch, and stay at 1.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(recs[i]->values.size(), i % 2 ? 2u : 1u) << i;
}

TEST_F(FirestoreTest, InjectedFailuresReachReadersOnce) {
    seed("users", {{"u1", {{"type", "owner"}}}});
    // The injected error is used up by the first read that touches the path, so the second get()
    // succeeds.
    backend().failNext("users/u1", "unavailable");
    EXPECT_EQ(failure(db->doc("users/u1").get()), "unavailable");
    EXPECT_EQ(failure(db->doc("users/u1").get()), "");

    backend().failNext("users", "permission-denied");
    Recorder<QuerySnapshot> rec(db->collection("users").snapshots());
    drainEvents();
    EXPECT_EQ(rec.errors, QStringList{"permission-denied"});
    EXPECT_TRUE(rec.values.empty());
    // The failed listener is gone from the backend although rec still holds its subscription: an
    // error ends the stream without a cancel().
    EXPECT_EQ(backend().listenerCount(), 0);

    backend().failNext("users/u1", "unavailable");  // a query returning the document touches it
    EXPECT_EQ(failure(db->collection("users").get()), "unavailable");
    EXPECT_EQ(failure(db->collection("users").get()), "");
}

TEST_F(FirestoreTest, ReadsAreCountedPerPath) {
    seed("users", {{"u1", {}}, {"u2", {}}});
    runTask(db->doc("users/u1").get());
    runTask(db->doc("users/u1").get());
    runTask(db->doc("users/none").get());
    runTask(db->collection("users").get());
    // Two gets and the query that returned u1 make 3; u2 was read by the query alone. A get of a
    // missing document counts as well, a query counts once under its collection path, and the
    // seeding writes do not count.
    EXPECT_EQ(backend().readCount("users/u1"), 3);
    EXPECT_EQ(backend().readCount("users/u2"), 1);
    EXPECT_EQ(backend().readCount("users/none"), 1);
    EXPECT_EQ(backend().readCount("users"), 1);
    Recorder<QuerySnapshot> rec(db->collection("users").limit(1).snapshots());  // reads what it delivers
    // Checked without draining events: the read takes place while subscribing, and only the
    // delivery waits. With limit(1) the result is u1, so u2 stays at 1.
    EXPECT_EQ(backend().readCount("users/u1"), 4);
    EXPECT_EQ(backend().readCount("users/u2"), 1);
    backend().resetReadCounts();
    EXPECT_EQ(backend().readCount("users/u1"), 0);
}

}  // namespace
}  // namespace firestore::testing
