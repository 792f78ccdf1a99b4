// One behaviour table, run against the embedded backend and against the cloud backend talking
// to the official emulator: the application must not tell them apart.
#include "backends.h"

namespace firestore::remote::testing {
namespace {

using Kind = BackendKind;

TEST_P(BackendTest, ValuesComeBackWithTheirExactTypes) {
    // The count is 2^53 + 1, which would come back as 9007199254740992 after a trip through a
    // double. The whole-numbered 3.0 must not turn into an integer, and the byte array is given
    // its length because it contains a zero byte.
    const Map data{
        {"null", nullptr},
        {"flag", true},
        {"count", int64_t(9007199254740993)},  // beyond a double's exact integers
        {"price", 12.5},
        {"whole", 3.0},
        {"at", Timestamp{1717243200, 123456000}},  // the service keeps microseconds
        {"name", "Zoé 💇"},
        {"raw", QByteArray("\x00\x01\xff", 3)},
        {"place", GeoPoint{48.85, 2.35}},
        {"salon", Reference{"salons/s1"}},
        {"list", Array{1, "two", Map{{"three", 3}}}},
        {"nested", Map{{"a b", Map{{"c", Array{}}}}, {"empty", Map{}}}},
    };
    runTask(db->doc("values/v1").set(data));
    EXPECT_EQ(read("values/v1"), data);
}

// The query is a function of the collection because `db` belongs to the running test. The expected
// ids are in result order, not just a set.
struct QueryCase {
    const char* name;
    std::function<Query(const CollectionReference&)> query;
    QStringList expected;
};

// Each query is checked twice, by the ids it returns and by its count, so both ways of evaluating
// it must agree.
TEST_P(BackendTest, QueriesFilterOrderAndLimit) {
    seed("appointments", {
                             {"a1", {{"salonId", "s1"}, {"day", 3}, {"tags", Array{"cut"}}, {"price", 30}}},
                             {"a2", {{"salonId", "s1"}, {"day", 1}, {"tags", Array{"color", "cut"}}, {"price", 45.5}}},
                             {"a3", {{"salonId", "s2"}, {"day", 2}, {"price", 20}}},
                             {"a4", {{"salonId", "s1"}, {"day", 2}}},
                             {"a5", {{"salonId", "s1"}, {"day", "2"}}},  // a string never meets a number range
                         });
    // For day >= 2, a3 and a4 tie at 2 and are ordered by name, then a1 follows with 3; a5 holds a
    // string and drops out. Without a range the string stays in: strings sort above numbers, so
    // descending order gives a5 ("2"), a1 (3), a4 (2), a2 (1), and the limit keeps the first two.
    // Ordering by price leaves out a4 and a5, which have no such field.
    const QueryCase cases[] = {
        {"Equality", [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s2"); }, {"a3"}},
        {"RangeOrdersByItsField", [](const CollectionReference& c) { return c.where("day", Op::GreaterOrEqual, 2); }, {"a3", "a4", "a1"}},
        {"EqualityAndRange",
         [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s1").where("day", Op::Less, 3); },
         {"a2", "a4"}},
        {"OrderDescendingWithLimit",
         [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s1").orderBy("day", Direction::Descending).limit(2); },
         {"a5", "a1"}},
        {"OrderSkipsDocumentsWithoutTheField", [](const CollectionReference& c) { return c.orderBy("price"); }, {"a3", "a1", "a2"}},
        {"ArrayContains", [](const CollectionReference& c) { return c.where("tags", Op::ArrayContains, "cut"); }, {"a1", "a2"}},
        {"IntegerEqualsDouble", [](const CollectionReference& c) { return c.where("price", Op::Equal, 30.0); }, {"a1"}},
        {"NothingMatches", [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "none"); }, {}},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Query q = c.query(db->collection("appointments"));
        EXPECT_EQ(ids(runTask(q.get())), c.expected);
        // The count respects the limit too: four appointments belong to s1, but the limited query
        // must count 2.
        EXPECT_EQ(runTask(q.count()), c.expected.size());
    }
}

// Paging by cursor: each page goes on just after the position of the last document read, by
// its time to the microsecond the service keeps, then by its name.
TEST_P(BackendTest, StartAfterGoesOnJustAfterADocumentsPosition) {
    // The second number is nanoseconds, so these three times lie within one millisecond, at 0, 500
    // and 900 microseconds. A cursor cut to milliseconds would take them for equal and skip or
    // repeat documents.
    const Timestamp early{1717243200, 0}, middle{1717243200, 500000}, late{1717243200, 900000};
    seed("conversations/c1/messages", {
                                          {"a", {{"at", early}}},
                                          {"b", {{"at", middle}}},
                                          {"c", {{"at", middle}}},  // written with b
                                          {"d", {{"at", late}}},
                                          {"e", {{"at", Timestamp{1717243201, 0}}}},
                                          {"x", {{"text", "not sent yet"}}},
                                      });
    // In descending order the names of a tie descend as well: e, d, c, b, a. Starting after
    // (middle, "c") therefore leaves b and a, and after (middle, "b") only a. Ascending, the
    // position after (middle, "b") is c. Document x has no time, so it shows up only in the query
    // ordered by name alone, whose cursor has no values and just a name.
    const QueryCase cases[] = {
        {"DescendingPastATie",
         [&](const CollectionReference& c) { return c.orderBy("at", Direction::Descending).startAfter({middle}, "c"); },
         {"b", "a"}},
        {"DescendingFromTheTiesLast",
         [&](const CollectionReference& c) { return c.orderBy("at", Direction::Descending).startAfter({middle}, "b"); },
         {"a"}},
        {"DescendingWithLimit",
         [&](const CollectionReference& c) { return c.orderBy("at", Direction::Descending).startAfter({late}, "d").limit(2); },
         {"c", "b"}},
        {"Ascending", [&](const CollectionReference& c) { return c.orderBy("at").startAfter({middle}, "b"); },
         {"c", "d", "e"}},
        {"OnTheRangesImpliedOrder",
         [&](const CollectionReference& c) { return c.where("at", Op::GreaterOrEqual, middle).startAfter({middle}, "b"); },
         {"c", "d", "e"}},
        {"ByNameAlone", [](const CollectionReference& c) { return Query(c).startAfter({}, "d"); }, {"e", "x"}},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Query q = c.query(db->collection("conversations/c1/messages"));
        EXPECT_EQ(ids(runTask(q.get())), c.expected);
        // The count starts at the cursor as well, so it gives the size of what is left and not of
        // the whole collection.
        EXPECT_EQ(runTask(q.count()), c.expected.size());
    }
}

// Two collections share their last name under different parents; a query on one may not pick up
// the members of the other.
TEST_P(BackendTest, QueriesOfSubcollections) {
    seed("salons/s1/teamMembers", {{"m1", {{"name", "Ana"}}}, {"m2", {{"name", "Bea"}}}});
    seed("salons/s2/teamMembers", {{"m3", {{"name", "Cid"}}}});
    EXPECT_EQ(ids(runTask(db->collection("salons/s1/teamMembers").get())), (QStringList{"m1", "m2"}));
    EXPECT_EQ(runTask(db->collection("salons/s2/teamMembers").count()), 1);
}

// A map value n levels deep: {"n": {"n": ... {}}}.
Value nested(int levels) {
    // The innermost empty map is itself a level, so the loop wraps it levels - 1 times: nested(1)
    // is {} and nested(3) is {"n": {"n": {}}}.
    Value v = Map{};
    for (int i = 1; i < levels; ++i) v = Map{{"n", v}};
    return v;
}

// `stored` is written with a plain set before the operation under test, and `expected` is compared
// with what a fresh read gives after it.
struct WriteCase {
    const char* name;
    std::optional<Map> stored;  // none: the document is missing
    std::function<QCoro::Task<>(const DocumentReference&)> write;
    std::optional<Map> expected;  // none: the document is missing afterwards
    QString error;                // "": the write succeeds
};

TEST_P(BackendTest, WritesSetMergeUpdateAndDelete) {
    // Shared starting document. The refused cases expect exactly this map back, which proves that
    // a refused write changes nothing.
    const Map stored{{"name", "Ana"}, {"hours", Map{{"mon", "9-17"}, {"tue", "9-12"}}}, {"n", 5}, {"tags", Array{"a", "b"}}};
    // Depth is counted from the value of a top-level field: nested(20) under x just fits, while an
    // array around it makes 21, and so does putting it at hours.deep, because hours is a level
    // too. Size is judged on the resulting document: 1024 * 1024 characters use up the whole limit
    // before the field's name is counted, and two texts of 600 KiB fit one by one but make 1200
    // KiB once merged.
    const WriteCase cases[] = {
        {"SetReplaces", stored, [](const DocumentReference& d) { return d.set({{"name", "Bea"}}); }, Map{{"name", "Bea"}}, ""},
        {"MergeKeepsOtherEntries", stored,
         [](const DocumentReference& d) { return d.set({{"hours", Map{{"mon", "10-18"}}}}, SetOptions::merge()); },
         Map{{"name", "Ana"}, {"hours", Map{{"mon", "10-18"}, {"tue", "9-12"}}}, {"n", 5}, {"tags", Array{"a", "b"}}}, ""},
        {"MergeCreates", std::nullopt, [](const DocumentReference& d) { return d.set({{"a", 1}}, SetOptions::merge()); }, Map{{"a", 1}}, ""},
        {"MergeDeletesAField", stored,
         [](const DocumentReference& d) { return d.set({{"hours", Map{{"tue", FieldValue::deleteField()}}}}, SetOptions::merge()); },
         Map{{"name", "Ana"}, {"hours", Map{{"mon", "9-17"}}}, {"n", 5}, {"tags", Array{"a", "b"}}}, ""},
        {"UpdateDottedPathReplacesOneEntry", stored,
         [](const DocumentReference& d) { return d.update({{"hours.tue", "closed"}, {"name", FieldValue::deleteField()}}); },
         Map{{"hours", Map{{"mon", "9-17"}, {"tue", "closed"}}}, {"n", 5}, {"tags", Array{"a", "b"}}}, ""},
        {"UpdateMapValueReplacesTheMap", stored, [](const DocumentReference& d) { return d.update({{"hours", Map{{"sun", "x"}}}}); },
         Map{{"name", "Ana"}, {"hours", Map{{"sun", "x"}}}, {"n", 5}, {"tags", Array{"a", "b"}}}, ""},
        {"UpdateNameThatNeedsQuoting", stored, [](const DocumentReference& d) { return d.update({{"hours.2024-05-01", "9-12"}}); },
         Map{{"name", "Ana"}, {"hours", Map{{"mon", "9-17"}, {"tue", "9-12"}, {"2024-05-01", "9-12"}}}, {"n", 5}, {"tags", Array{"a", "b"}}}, ""},
        {"UpdateOfMissingFails", std::nullopt, [](const DocumentReference& d) { return d.update({{"a", 1}}); }, std::nullopt, "not-found"},
        {"Increment", stored, [](const DocumentReference& d) { return d.update({{"n", FieldValue::increment(int64_t(2))}, {"m", FieldValue::increment(1.5)}}); },
         Map{{"name", "Ana"}, {"hours", Map{{"mon", "9-17"}, {"tue", "9-12"}}}, {"n", 7}, {"m", 1.5}, {"tags", Array{"a", "b"}}}, ""},
        {"ArrayUnionAndRemove", stored,
         [](const DocumentReference& d) {
             // "b" is already in the list, so the union appends only "c". Removing from the absent
             // field `gone` still creates it, as an empty array.
             return d.update({{"tags", FieldValue::arrayUnion({"b", "c"})}, {"gone", FieldValue::arrayRemove({"x"})}});
         },
         Map{{"name", "Ana"}, {"hours", Map{{"mon", "9-17"}, {"tue", "9-12"}}}, {"n", 5}, {"tags", Array{"a", "b", "c"}}, {"gone", Array{}}}, ""},
        {"NestedTransformInSet", std::nullopt,
         [](const DocumentReference& d) { return d.set({{"stats", Map{{"visits", FieldValue::increment(int64_t(1))}, {"name", "x"}}}}); },
         Map{{"stats", Map{{"visits", 1}, {"name", "x"}}}}, ""},
        {"DeleteRemoves", stored, [](const DocumentReference& d) { return d.remove(); }, std::nullopt, ""},
        {"DeleteOfMissingSucceeds", std::nullopt, [](const DocumentReference& d) { return d.remove(); }, std::nullopt, ""},
        {"DeleteFieldInPlainSetIsRefused", stored, [](const DocumentReference& d) { return d.set({{"n", FieldValue::deleteField()}}); },
         stored, "invalid-argument"},
        {"TransformInsideArrayIsRefused", stored,
         [](const DocumentReference& d) { return d.set({{"list", Array{FieldValue::serverTimestamp()}}}); }, stored, "invalid-argument"},
        // The database's own limits: maps and arrays 20 levels deep, 1 MiB per document.
        {"NestedAtTheLimitIsKept", std::nullopt, [](const DocumentReference& d) { return d.set({{"x", nested(20)}}); },
         Map{{"x", nested(20)}}, ""},
        {"NestedBeyondTheLimitIsRefused", std::nullopt, [](const DocumentReference& d) { return d.set({{"x", nested(21)}}); },
         std::nullopt, "invalid-argument"},
        {"ArraysCountAsLevels", std::nullopt,
         [](const DocumentReference& d) { return d.set({{"x", Array{nested(20)}}}); }, std::nullopt, "invalid-argument"},
        {"AFieldPathCountsItsLevels", stored, [](const DocumentReference& d) { return d.update({{"hours.deep", nested(20)}}); },
         stored, "invalid-argument"},
        {"LargerThanTheLimitIsRefused", std::nullopt,
         [](const DocumentReference& d) { return d.set({{"text", QString(1024 * 1024, 'x')}}); }, std::nullopt, "invalid-argument"},
        {"AMergeThatGrowsBeyondTheLimitIsRefused", Map{{"a", QString(600 * 1024, 'x')}},
         [](const DocumentReference& d) { return d.set({{"b", QString(600 * 1024, 'y')}}, SetOptions::merge()); },
         Map{{"a", QString(600 * 1024, 'x')}}, "invalid-argument"},
    };
    int n = 0;
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a document of its own, w1, w2 and so on, so nothing a case leaves behind
        // reaches the next one.
        const DocumentReference doc = db->doc(QStringLiteral("writes/w%1").arg(++n));
        if (c.stored) runTask(doc.set(*c.stored));
        // The task is run to its end here, so the read below sees the outcome of the write.
        EXPECT_EQ(failure(c.write(doc)), c.error);
        const DocumentSnapshot after = runTask(doc.get());
        // A mismatch ends the whole test and not just this case; the scoped trace tells which case
        // it was.
        ASSERT_EQ(after.exists(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(after.data(), *c.expected);
        }
    }
}

TEST_P(BackendTest, ServerTimestampIsTheCommitTime) {
    // The minute of slack allows for a difference between this machine's clock and the one that
    // stamps the commit.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    runTask(db->doc("stamps/s").set({{"at", FieldValue::serverTimestamp()}, {"inner", Map{{"at", FieldValue::serverTimestamp()}}}}));
    const Map data = read("stamps/s");
    ASSERT_TRUE(data.at("at").isTimestamp());
    EXPECT_GE(data.at("at").toTimestamp().toDateTime(), before);
    // Both timestamps belong to one write, so they must be the same instant and not two readings
    // of a clock.
    EXPECT_EQ(data.at("inner").toMap().at("at"), data.at("at"));
}

TEST_P(BackendTest, BatchAppliesAllOrNothing) {
    runTask(db->doc("b/kept").set({{"v", 1}}));
    WriteBatch failing = db->batch();
    // The writes around the failing update would show a partial commit: one before it creates a
    // document, one after it deletes one. Neither effect may be visible afterwards.
    failing.set(db->doc("b/new"), {{"v", 1}});
    failing.update(db->doc("b/missing"), {{"v", 2}});
    failing.remove(db->doc("b/kept"));
    EXPECT_EQ(failure(failing.commit()), "not-found");
    EXPECT_FALSE(exists("b/new"));
    EXPECT_TRUE(exists("b/kept"));

    WriteBatch tooLarge = db->batch();
    // The loop includes its upper bound, so the batch holds one write more than the allowed
    // number.
    for (int i = 0; i <= int(Backend::kMaxWritesPerCommit); ++i) tooLarge.set(db->doc(QStringLiteral("b/x%1").arg(i)), {{"i", i}});
    EXPECT_EQ(failure(tooLarge.commit()), "invalid-argument");
    // Even the first write of the oversized batch must be absent: the batch is refused whole, not
    // cut at the limit.
    EXPECT_FALSE(exists("b/x0"));
}

TEST_P(BackendTest, WritesOfOneClientLandInTheOrderTheyWereMade) {
    // All started before any completes: none may overtake an earlier one, and a read started
    // after them sees them all.
    std::vector<QCoro::Task<>> writes;
    // The later updates need this document, so any of them that overtook the set would fail with
    // not-found.
    writes.push_back(db->doc("order/o").set({{"n", 0}, {"log", Array{}}}));
    for (int i = 1; i <= 10; ++i) {
        // A union appends in the order the updates are applied, so `log` records that order and
        // would reveal two updates swapped.
        writes.push_back(db->doc("order/o").update({{"n", i}, {"log", FieldValue::arrayUnion({i})}}));
    }
    WriteBatch batch = db->batch();
    // An increment depends on what came before: after the last update n is 10, so it gives 15. Run
    // earlier, its effect would be overwritten by a later plain value.
    batch.update(db->doc("order/o"), {{"n", FieldValue::increment(int64_t(5))}});
    writes.push_back(batch.commit());
    // Started before any write has been awaited, so it sees them all only if reads queue behind
    // earlier writes of the same client.
    QCoro::Task<DocumentSnapshot> reading = db->doc("order/o").get();
    // runTask throws if a write fails, which would end the test here.
    for (QCoro::Task<>& write : writes) runTask(std::move(write));
    const DocumentSnapshot snap = runTask(std::move(reading));
    EXPECT_EQ(snap.get("n"), Value(15));
    EXPECT_EQ(snap.get("log"), Value(Array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_P(BackendTest, TransactionRunsAgainWhenAReadDocumentChanged) {
    // The clock must be declared before the scope that installs it, so that it is still alive when
    // the scope ends.
    async::FakeClock clock;  // the delay before the second attempt passes at once
    async::ScopedClock useClock{clock};
    runTask(db->doc("counters/c").set({{"n", 0}}));
    int attempts = 0;
    runWithClock(db->runTransaction([&](Transaction& tx) -> QCoro::Task<> {
        ++attempts;
        // Reading through the transaction is what makes a later change to this document a conflict
        // at commit.
        const DocumentSnapshot snap = co_await tx.get(db->doc("counters/c"));
        // Another client writes between the first attempt's read and its commit.
        const Map theirs{{"n", 10}};
        // Only the first attempt is disturbed; a write in each attempt would make the transaction
        // conflict until it gave up.
        if (attempts == 1) co_await other->doc("counters/c").update(theirs);
        // The first attempt computes 0 + 1 = 1, but its commit is refused. The second reads 10 and
        // writes 11, so a result of 1 would mean that the other client's write was lost.
        const Map next{{"n", snap.get("n").toInteger() + 1}};
        tx.update(db->doc("counters/c"), next);
    }), clock);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(read("counters/c").at("n"), Value(11));
}

TEST_P(BackendTest, TransactionGivesUpAfterFiveConflicts) {
    async::FakeClock clock;  // the delays between attempts pass at once
    async::ScopedClock useClock{clock};
    runTask(db->doc("counters/c").set({{"n", 0}}));
    int attempts = 0;
    const QString code = failureWithClock(clock, db->runTransaction([&](Transaction& tx) -> QCoro::Task<> {
        ++attempts;
        co_await tx.get(db->doc("counters/c"));
        // The missing document is read as well, before the transaction sets it.
        co_await tx.get(db->doc("counters/none"));
        const Map change{{"n", attempts}};
        // Each attempt runs into a fresh change, as `attempts` gives a new value every time. The
        // transaction only reads this document and writes another, so a changed read alone must be
        // enough to refuse the commit.
        co_await other->doc("counters/c").update(change);
        const Map created{{"x", 1}};
        tx.set(db->doc("counters/none"), created);
    }));
    // Once the attempts are used up, the last conflict reaches the caller as an error.
    EXPECT_EQ(code, "aborted");
    EXPECT_EQ(attempts, 5);
    // None of the five attempts may leave its buffered set behind.
    EXPECT_FALSE(exists("counters/none"));
}

TEST_P(BackendTest, EightWritersContendingOnOneDocumentAllLand) {
    // Each on a client of its own, as on eight machines, started together.
    runTask(db->doc("counters/c").set({{"n", 0}, {"by", Array{}}}));
    // Declared before the tasks, so the clients are destroyed after them. Holding them by pointer
    // keeps each client's address fixed while the vector grows.
    std::vector<std::unique_ptr<Firestore>> writers;
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < 8; ++i) {
        writers.push_back(client());
        Firestore* w = writers.back().get();
        // The client pointer and the index are captured by value, because both loop variables are
        // gone by the time the coroutine resumes.
        running.push_back(w->runTransaction([w, i](Transaction& tx) -> QCoro::Task<> {
            const DocumentReference ref = w->doc("counters/c");
            const DocumentSnapshot snap = co_await tx.get(ref);
            const Map next{{"n", snap.get("n").toInteger() + 1}, {"by", FieldValue::arrayUnion({i})}};
            tx.update(ref, next);
        }));
    }
    QStringList failures;
    for (QCoro::Task<>& t : running) {
        // Failures are collected instead of ending the test, so every task is run to its end while
        // its client still exists.
        const QString code = failure(std::move(t));
        if (!code.isEmpty()) failures << code;
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(',').toStdString();
    const Map counter = read("counters/c");
    // Each transaction adds 1 to the value it read, so two that committed on the same reading
    // would leave less than 8.
    EXPECT_EQ(counter.at("n"), Value(8)) << "no transaction lost";
    // Every writer adds its own number, 0 to 7, so eight entries show that each of them landed
    // exactly where the count says.
    EXPECT_EQ(counter.at("by").toArray().size(), 8u);
}

TEST_P(BackendTest, ManyDocumentsAreReadInOneCallInTheirOrder) {
    std::vector<std::pair<QString, Map>> docs;
    for (int i = 0; i < 40; ++i) docs.emplace_back(QStringLiteral("c%1").arg(i), Map{{"i", i}});
    seed("contacts", docs);
    std::vector<QString> paths;
    // Descending order, with a missing path after c30, c20, c10 and c0. With the repeated c7 that
    // makes 40 + 4 + 1 = 45 paths.
    for (int i = 39; i >= 0; --i) {
        paths.push_back(QStringLiteral("contacts/c%1").arg(i));
        if (i % 10 == 0) paths.push_back(QStringLiteral("contacts/missing%1").arg(i));
    }
    paths.push_back("contacts/c7");  // asked twice
    const std::vector<DocumentSnapshot> read = runTask(db->getAll(paths));
    // Duplicates and missing documents take up a place of their own; without equal sizes the index
    // below would pair the wrong entries.
    ASSERT_EQ(read.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        const QString id = paths[i].section(u'/', -1);
        EXPECT_EQ(read[i].reference().path(), paths[i]);
        EXPECT_EQ(read[i].id(), id);
        // A missing document still gives a snapshot with its path and id; only exists() tells it
        // apart.
        EXPECT_EQ(read[i].exists(), !id.startsWith("missing")) << paths[i].toStdString();
        if (read[i].exists()) {
            EXPECT_EQ(read[i].get("i"), Value(id.mid(1).toInt()));
        }
    }
}

TEST_P(BackendTest, TransactionSeesACreatedDocumentAsAConflict) {
    async::FakeClock clock;  // the delay before the second attempt passes at once
    async::ScopedClock useClock{clock};
    int attempts = 0;
    runWithClock(db->runTransaction([&](Transaction& tx) -> QCoro::Task<> {
        ++attempts;
        // On the first attempt this finds nothing, and that absence is part of what the commit
        // must check.
        const DocumentSnapshot snap = co_await tx.get(db->doc("slots/9h"));
        const Map theirs{{"by", "other"}}, mine{{"by", "me"}};
        if (attempts == 1) co_await other->doc("slots/9h").set(theirs);
        // The second attempt sees the other client's document and writes nothing, so the slot
        // stays with "other". Had the first commit gone through, it would have been overwritten
        // with "me".
        if (!snap.exists()) tx.set(db->doc("slots/9h"), mine);
    }), clock);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(read("slots/9h").at("by"), Value("other"));
}

// What a live stream delivered.
template <class T>
struct Recorder {
    // The callbacks capture `this`, so a Recorder must stay at its address while subscribed;
    // copying or moving it would leave them pointing at the old object.
    explicit Recorder(const async::Stream<T>& stream)
        : subscription(stream.subscribe([this](const T& v) { values.push_back(v); },
                                        [this](const CloudError& e) { errors.push_back(e.code()); })) {}
    std::vector<T> values;
    QStringList errors;
    // Declared last, so both lists exist before the first callback can run, and the subscription
    // is dropped before they are destroyed.
    async::Subscription subscription;
};

TEST_P(BackendTest, QueryListenerFollowsAnotherClientsWrites) {
    seed("appointments", {{"a1", {{"salonId", "s1"}, {"day", 1}}}, {"a2", {{"salonId", "s2"}, {"day", 1}}}});
    // The filter and the order are both watched: a document can enter, leave or change place in
    // the result.
    Recorder<QuerySnapshot> rec(db->collection("appointments").where("salonId", Op::Equal, "s1").orderBy("day").snapshots());
    EXPECT_TRUE(rec.values.empty()) << "the first result must not arrive inside subscribe()";
    ASSERT_TRUE(waitUntil([&] { return !rec.values.empty(); }));
    EXPECT_EQ(ids(rec.values.back()), QStringList{"a1"});

    struct Step {
        const char* name;
        std::function<void(Firestore&)> write;
        QStringList expected;
    };
    // Each step builds on the one before, so their order matters. a3 enters with day 0 ahead of a1
    // with day 1, moves behind it with day 5, is left alone when a1 changes salon, and is then
    // deleted, which leaves an empty result.
    const Step steps[] = {
        {"Added", [](Firestore& o) { runTask(o.doc("appointments/a3").set({{"salonId", "s1"}, {"day", 0}})); }, {"a3", "a1"}},
        {"ModifiedAndReordered", [](Firestore& o) { runTask(o.doc("appointments/a3").update({{"day", 5}})); }, {"a1", "a3"}},
        {"MovedOut", [](Firestore& o) { runTask(o.doc("appointments/a1").update({{"salonId", "s2"}})); }, {"a3"}},
        {"Deleted", [](Firestore& o) { runTask(o.doc("appointments/a3").remove()); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Counted before the write, so the result of the previous step cannot be taken for the
        // answer to this one.
        const size_t before = rec.values.size();
        step.write(*other);
        // Waits for the expected ids and not just for the next delivery, so a result in between
        // does not fail the step.
        ASSERT_TRUE(waitUntil([&] { return rec.values.size() > before && ids(rec.values.back()) == step.expected; }))
            << "last delivered: " << ids(rec.values.back()).join(u',').toStdString();
    }
    EXPECT_TRUE(rec.errors.isEmpty());
}

TEST_P(BackendTest, QueryListenerDeliversOnlyChangedResults) {
    seed("appointments", {{"a1", {{"salonId", "s1"}}}});
    Recorder<QuerySnapshot> rec(db->collection("appointments").where("salonId", Op::Equal, "s1").snapshots());
    ASSERT_TRUE(waitUntil([&] { return !rec.values.empty(); }));
    // A write outside the query, then one inside: only the second may reach the listener.
    runTask(other->doc("appointments/b1").set({{"salonId", "s2"}}));
    // This change leaves the ids as they were, so a listener that compared only ids would miss it.
    runTask(other->doc("appointments/a1").update({{"status", "done"}}));
    ASSERT_TRUE(waitUntil([&] { return rec.values.size() >= 2; }));
    // The condition is never true, so this simply waits, giving a surplus delivery time to arrive
    // before the count is checked.
    waitUntil([] { return false; }, 300);
    // The first result and the changed one; a third would mean that the write outside the query
    // was delivered too.
    ASSERT_EQ(rec.values.size(), 2u);
    EXPECT_EQ(rec.values.back().docs().front().get("status"), Value("done"));
}

TEST_P(BackendTest, DocumentListenerSeesCreationChangeAndDeletion) {
    Recorder<DocumentSnapshot> rec(db->doc("users/u1").snapshots());
    ASSERT_TRUE(waitUntil([&] { return !rec.values.empty(); }));
    // A missing document is reported as a snapshot that does not exist, so a listener gets a first
    // answer in any case.
    EXPECT_FALSE(rec.values.back().exists());
    runTask(other->doc("users/u1").set({{"name", "Ana"}}));
    ASSERT_TRUE(waitUntil([&] { return rec.values.back().exists(); }));
    EXPECT_EQ(rec.values.back().get("name"), Value("Ana"));
    runTask(other->doc("users/u1").remove());
    ASSERT_TRUE(waitUntil([&] { return !rec.values.back().exists(); }));
    // Exactly one delivery each for the absence, the creation and the deletion, with no repeats.
    EXPECT_EQ(rec.values.size(), 3u);
}

TEST_P(BackendTest, StoppedListenerHearsNothingMore) {
    auto rec = std::make_unique<Recorder<DocumentSnapshot>>(db->doc("users/u1").snapshots());
    // A second listener on the same document serves as witness: once it has heard the change, the
    // stopped one had its chance to hear it as well.
    Recorder<DocumentSnapshot> stays(db->doc("users/u1").snapshots());
    // Both first results must be in before counting, or a late one could be mistaken for a
    // delivery after the stop.
    ASSERT_TRUE(waitUntil([&] { return !rec->values.empty() && !stays.values.empty(); }));
    const size_t seen = rec->values.size();
    // Assigning an empty subscription releases the old one and ends the listening, while the
    // Recorder stays alive to show whether anything still arrives.
    rec->subscription = {};
    runTask(other->doc("users/u1").set({{"name", "Ana"}}));
    ASSERT_TRUE(waitUntil([&] { return stays.values.back().exists(); }));
    EXPECT_EQ(rec->values.size(), seen);
}

// Runs each BackendTest case once per kind, so an expectation belongs in the table only if both
// backends meet it.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values(Kind::Embedded, Kind::Emulator), backendName);

}  // namespace
}  // namespace firestore::remote::testing
