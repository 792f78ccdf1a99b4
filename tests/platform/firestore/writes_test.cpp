// Writes against hand-computed documents: plain set, set with merge (maps entry by entry),
// update with field paths, deletes and every field transform.
#include "firestore_fixture.h"

#include "platform/async/fake_clock.h"

namespace firestore::testing {
namespace {

// Both the fake clock and the expected commit time come from this one constant, so the server
// timestamp cases can compare for exact equality.
const QDateTime kNow(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);
const Timestamp kCommitTime = Timestamp::fromDateTime(kNow);

using Op_ = std::function<QCoro::Task<>(const DocumentReference&)>;

// Filled by position, with `error` last so that cases expected to succeed can leave it out. A
// `before` of Map{} is not the same as none: it stores a document without fields, which the update
// cases on a missing field need, since update fails on a missing document.
struct WriteCase {
    const char* name;
    std::optional<Map> before;  // none: the document is missing
    Op_ write;
    std::optional<Map> after;   // none: the document is missing afterwards
    const char* error = "";
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// These three builders capture the map by value, so it lives as long as the Op_ that holds it and
// is still there when the test calls the operation long after the builder returned.
Op_ setTo(Map m) { return [m](const DocumentReference& r) { return r.set(m); }; }
Op_ mergeIn(Map m) { return [m](const DocumentReference& r) { return r.set(m, SetOptions::merge()); }; }
Op_ updateWith(Map m) { return [m](const DocumentReference& r) { return r.update(m); }; }

class WriteCases : public FirestoreTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    // Declared before useClock, which holds on to it: members are built in this order and
    // destroyed in reverse. Time stands at kNow, so a server timestamp resolves to kCommitTime.
    async::FakeClock clock{kNow};
    async::ScopedClock useClock{clock};
};

TEST_P(WriteCases, LeavesExpectedDocument) {
    const WriteCase& c = GetParam();
    // With no `before` nothing is seeded, and the write meets a missing document.
    if (c.before) seed("docs", {{"d", *c.before}});
    const DocumentReference ref = db->doc("docs/d");
    // An empty code means success, so this one comparison catches an unexpected failure, a missing
    // failure and a wrong code.
    EXPECT_EQ(failure(c.write(ref)), QString::fromUtf8(c.error));
    // The document is read back after refused writes too, which shows that they left it as it was.
    const DocumentSnapshot snap = runTask(ref.get());
    ASSERT_EQ(snap.exists(), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(Value(snap.data()), Value(*c.after));
    }
}

// Merge goes down into maps, while update replaces the value at each path: {"m": {"z": 1}} in an
// update drops m.x and m.y. An increment stays an integer only if both sides are integers: 5 +
// (-2) = 3, but 5 + 0.5 = 5.5 and 1.5 + 1 = 2.5. A union checks each element against the result so
// far: for [1, "a"] and {"a", 2, 2}, "a" is present, the first 2 is appended and the second is
// then a duplicate, giving [1, "a", 2].
const WriteCase kWriteCases[] = {
    {"SetReplacesWholeDocument", Map{{"a", 1}, {"b", Map{{"x", 1}}}}, setTo({{"c", 2}}), Map{{"c", 2}}},
    {"SetKeepsIntegerAndDoubleApart", std::nullopt, setTo({{"i", 1}, {"d", 1.0}}), Map{{"i", 1}, {"d", 1.0}}},
    {"MergeKeepsOtherKeysAndMergesMaps", Map{{"a", 1}, {"m", Map{{"x", 1}, {"y", 2}}}},
     mergeIn({{"m", Map{{"y", 3}, {"z", 4}}}}), Map{{"a", 1}, {"m", Map{{"x", 1}, {"y", 3}, {"z", 4}}}}},
    {"MergeMergesNestedMapsDeeply", Map{{"m", Map{{"n", Map{{"x", 1}, {"y", 1}}}}}},
     mergeIn({{"m", Map{{"n", Map{{"y", 2}}}}}}), Map{{"m", Map{{"n", Map{{"x", 1}, {"y", 2}}}}}}},
    {"MergeReplacesListsWhole", Map{{"l", Array{1, 2}}}, mergeIn({{"l", Array{3}}}), Map{{"l", Array{3}}}},
    {"MergeCreatesMissingDocument", std::nullopt, mergeIn({{"a", Map{{"b", 1}}}}), Map{{"a", Map{{"b", 1}}}}},
    {"MergeOverNonMapReplacesIt", Map{{"a", 5}}, mergeIn({{"a", Map{{"b", 1}}}}), Map{{"a", Map{{"b", 1}}}}},
    {"MergeWithDeleteFieldRemovesKey", Map{{"a", 1}, {"b", 2}}, mergeIn({{"b", FieldValue::deleteField()}}), Map{{"a", 1}}},
    {"MergeOfEmptyMapWritesEmptyMap", Map{{"m", Map{{"x", 1}}}}, mergeIn({{"m", Map{}}}), Map{{"m", Map{}}}},
    {"MergeWithTransform", Map{{"n", 1}, {"k", 2}}, mergeIn({{"n", FieldValue::increment(int64_t(1))}}),
     Map{{"n", 2}, {"k", 2}}},
    {"UpdateReplacesMapWhole", Map{{"m", Map{{"x", 1}, {"y", 2}}}}, updateWith({{"m", Map{{"z", 1}}}}),
     Map{{"m", Map{{"z", 1}}}}},
    {"UpdateOfDottedPathChangesOneEntry", Map{{"m", Map{{"x", 1}, {"y", 2}}}}, updateWith({{"m.x", 5}}),
     Map{{"m", Map{{"x", 5}, {"y", 2}}}}},
    {"UpdateOfDottedPathCreatesMaps", Map{{"a", 1}}, updateWith({{"b.c.d", true}}),
     Map{{"a", 1}, {"b", Map{{"c", Map{{"d", true}}}}}}},
    {"UpdateWithDeleteFieldAtPath", Map{{"m", Map{{"x", 1}, {"y", 2}}}}, updateWith({{"m.x", FieldValue::deleteField()}}),
     Map{{"m", Map{{"y", 2}}}}},
    {"UpdateOfMissingDocumentFails", std::nullopt, updateWith({{"a", 1}}), std::nullopt, "not-found"},
    {"IncrementOfIntegersStaysInteger", Map{{"n", 5}}, updateWith({{"n", FieldValue::increment(int64_t(-2))}}), Map{{"n", 3}}},
    {"IncrementByDoubleGivesDouble", Map{{"n", 5}}, updateWith({{"n", FieldValue::increment(0.5)}}), Map{{"n", 5.5}}},
    {"IncrementOfDoubleGivesDouble", Map{{"n", 1.5}}, updateWith({{"n", FieldValue::increment(int64_t(1))}}), Map{{"n", 2.5}}},
    {"IncrementOfMissingFieldSetsOperand", Map{}, updateWith({{"n", FieldValue::increment(int64_t(3))}}), Map{{"n", 3}}},
    {"IncrementOfNonNumberReplacesIt", Map{{"n", "x"}}, updateWith({{"n", FieldValue::increment(int64_t(3))}}), Map{{"n", 3}}},
    {"IncrementSaturates", Map{{"n", std::numeric_limits<int64_t>::max()}},
     updateWith({{"n", FieldValue::increment(int64_t(1))}}), Map{{"n", std::numeric_limits<int64_t>::max()}}},
    {"ArrayUnionAddsOnlyMissingElements", Map{{"l", Array{1, "a"}}},
     updateWith({{"l", FieldValue::arrayUnion({"a", 2, 2})}}), Map{{"l", Array{1, "a", 2}}}},
    {"ArrayUnionOnNonArrayStartsOver", Map{{"l", 7}}, updateWith({{"l", FieldValue::arrayUnion({1})}}), Map{{"l", Array{1}}}},
    {"ArrayRemoveRemovesEveryCopy", Map{{"l", Array{1, 2, 1, 3}}}, updateWith({{"l", FieldValue::arrayRemove({1, 9})}}),
     Map{{"l", Array{2, 3}}}},
    {"ArrayRemoveOfMissingFieldGivesEmptyArray", Map{}, updateWith({{"l", FieldValue::arrayRemove({1})}}), Map{{"l", Array{}}}},
    {"ServerTimestampIsCommitTime", std::nullopt, setTo({{"at", FieldValue::serverTimestamp()}}), Map{{"at", kCommitTime}}},
    {"ServerTimestampInsideMap", std::nullopt, setTo({{"m", Map{{"at", FieldValue::serverTimestamp()}, {"k", 1}}}}),
     Map{{"m", Map{{"at", kCommitTime}, {"k", 1}}}}},
    {"DeleteFieldInPlainSetIsRefused", Map{{"a", 1}}, setTo({{"a", FieldValue::deleteField()}}), Map{{"a", 1}},
     "invalid-argument"},
    {"TransformInsideArrayIsRefused", Map{{"a", 1}}, setTo({{"l", Array{FieldValue::serverTimestamp()}}}), Map{{"a", 1}},
     "invalid-argument"},
    {"DeleteOfMissingDocumentSucceeds", std::nullopt, [](const DocumentReference& r) { return r.remove(); }, std::nullopt},
    {"DeleteRemovesDocument", Map{{"a", 1}}, [](const DocumentReference& r) { return r.remove(); }, std::nullopt},
};

// The case name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Firestore, WriteCases, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirestoreTest, AddStoresUnderNewAutomaticId) {
    const DocumentReference ref = runTask(db->collection("products").add({{"name", "Gel"}}));
    EXPECT_EQ(ref.id().size(), 20);
    EXPECT_EQ(ref.parent().path(), "products");
    // The extra parentheses keep the preprocessor from splitting the braced map at its commas into
    // several macro arguments.
    EXPECT_EQ(read(ref.path()), (Map{{"name", "Gel"}}));
}

// The reference is taken by value because the coroutine outlives the call expression. `done` is
// only referred to, so the caller's flag must outlive the task.
QCoro::Task<> setThenMark(DocumentReference ref, bool& done) {
    const Map data{{"v", 1}};  // g++ 12 cannot keep a string literal alive across co_await
    co_await ref.set(data);
    done = true;
}

TEST_F(FirestoreTest, WritesApplyInCallOrderAndCompleteOnLaterTurn) {
    const DocumentReference ref = db->doc("docs/d");
    bool done = false;
    // A QCoro task starts running when it is called and goes on to its first suspension, so the
    // set is already issued here, before anything awaits it.
    auto first = setThenMark(ref, done);
    auto second = ref.update({{"v", 2}});  // issued before the first one's caller resumed
    // Still false because the set may not complete inside the call, even on an embedded database.
    EXPECT_FALSE(done);
    runTask(std::move(first));
    runTask(std::move(second));
    // The document did not exist at the start, so an update that overtook the set would fail with
    // not-found, and a set applied last would leave 1.
    EXPECT_EQ(read("docs/d"), (Map{{"v", 2}}));
}

TEST_F(FirestoreTest, SnapshotReadsFieldPaths) {
    seed("docs", {{"d", {{"m", Map{{"k", "v"}}}, {"n", 1}}}});
    const DocumentSnapshot snap = runTask(db->doc("docs/d").get());
    EXPECT_EQ(snap.get("m.k"), Value("v"));
    EXPECT_TRUE(snap.get("m.absent").isNull());
    // A path that goes on through a number gives null, just like an absent key, and does not
    // throw.
    EXPECT_TRUE(snap.get("n.deeper").isNull());
    const DocumentSnapshot missing = runTask(db->doc("docs/none").get());
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.data().empty());
    EXPECT_EQ(missing.id(), "none");
}

// As many documents as a year's contacts are looked up on several threads: each answer stays in
// its place, missing ones and one asked twice included.
TEST_F(FirestoreTest, ThousandsOfDocumentsAreReadInOneCallInTheirOrder) {
    // Seeding goes in slices of at most kMaxWritesPerCommit documents; std::min cuts the last
    // slice short when the total is not a multiple.
    constexpr int kCount = 6000, kBatch = int(Backend::kMaxWritesPerCommit);
    for (int from = 0; from < kCount; from += kBatch) {
        std::vector<std::pair<QString, Map>> docs;
        for (int i = from; i < std::min(kCount, from + kBatch); ++i) {
            // Multiples of 7 are left out, so c0, c7, c14 and so on are the missing documents
            // scattered among the stored ones.
            if (i % 7) docs.emplace_back(QStringLiteral("c%1").arg(i), Map{{"i", i}});
        }
        seed("contacts", docs);
    }
    std::vector<QString> paths;
    // Asked for in descending order, so results that came back in stored or sorted order would be
    // noticed.
    for (int i = kCount - 1; i >= 0; --i) paths.push_back(QStringLiteral("contacts/c%1").arg(i));
    paths.push_back("/contacts/c8/");  // asked twice, with the outer slashes a path may have
    const std::vector<DocumentSnapshot> read = runTask(db->getAll(paths));
    ASSERT_EQ(read.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // The expected path goes through doc() because the last entry's raw spelling ends in a
        // slash, and its last section would be empty instead of "c8".
        const QString path = db->doc(paths[i]).path();
        const QString id = path.section(u'/', -1);
        ASSERT_EQ(read[i].reference().path(), path);
        ASSERT_EQ(read[i].id(), id);
        // Drops the leading "c": "c8" gives 8, and 8 % 7 = 1, so that document must exist.
        const int n = id.mid(1).toInt();
        ASSERT_EQ(read[i].exists(), n % 7 != 0) << n;
        if (read[i].exists()) {
            ASSERT_EQ(read[i].get("i"), Value(n));
        }
    }
}

TEST_F(FirestoreTest, ReadingDocumentsTogetherRefusesAPathThatIsNotADocuments) {
    // One segment names a collection, the second path has an empty segment in the middle, and the
    // third is empty altogether.
    for (const QString& path : {QStringLiteral("contacts"), QStringLiteral("contacts//c1"), QString()}) {
        try {
            // A valid path comes first, so the call must be refused as a whole for one bad entry.
            // The failure below is reached only if nothing was thrown.
            runTask(db->getAll({QStringLiteral("contacts/c1"), path}));
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const CloudError& e) {
            EXPECT_EQ(e.code(), "invalid-argument") << path.toStdString();
        }
    }
}

}  // namespace
}  // namespace firestore::testing
