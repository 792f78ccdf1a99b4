// Query results against hand-computed expectations: filters, the cloud database's ordering
// rules (implicit order by id, range filters ordering first, missing fields left out, order by
// type across types), limits and counts.
#include "firestore_fixture.h"

namespace firestore::testing {
namespace {

Timestamp at(int64_t seconds) { return Timestamp{seconds, 0}; }

// One row of the table. build turns the seeded collection into the query under test. expected
// holds the ids in the exact order the query must return them, and its length doubles as the
// expected count.
struct QueryCase {
    const char* name;
    std::function<Query(const CollectionReference&)> build;
    QStringList expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of QueryCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class QueryCases : public FirestoreTest, public ::testing::WithParamInterface<QueryCase> {
protected:
    void SetUp() override {
        // The field n takes a different kind of value from document to document: integer, double,
        // string, null, boolean, and absent in d. That spread is what the type rules are tested
        // on. Likewise tags is a plain string in d and absent in c, and a and e hold the same
        // number as 1 and 1.0 to make a tie. Changing a value here shifts the expectations of many
        // cases.
        seed("items", {
                          {"a", {{"n", 1}, {"s", "x"}, {"tags", Array{"red", "blue"}}, {"t", at(100)}}},
                          {"b", {{"n", 2.5}, {"s", "y"}, {"tags", Array{"blue"}}, {"t", at(50)}}},
                          {"c", {{"n", "3"}, {"s", "x"}}},
                          {"d", {{"s", "z"}, {"tags", "red"}}},
                          {"e", {{"n", 1.0}, {"s", "y"}, {"tags", Array{"red"}}}},
                          {"f", {{"n", -4}, {"s", "x"}, {"nested", Map{{"k", 5}}}}},
                          {"g", {{"n", nullptr}, {"s", "w"}}},
                          {"h", {{"n", true}, {"s", "x"}}},
                      });
    }
};

TEST_P(QueryCases, GetAndCountMatchHandComputedResult) {
    const Query q = GetParam().build(db->collection("items"));
    // The lists are compared element by element, so the right documents in the wrong order fail
    // too.
    EXPECT_EQ(ids(runTask(q.get())), GetParam().expected);
    // The count must honour cursors and limits as well: StartAfterThenLimit expects 2, not the 7
    // documents that have an n.
    EXPECT_EQ(runTask(q.count()), GetParam().expected.size());
}

// Expected orders follow from the seed. Ordered by n, types come first: null (g), boolean (h),
// numbers (f -4, a 1, e 1.0, b 2.5), string (c "3"); d has no n and drops out. Descending reverses
// all of it, ids of ties included, so e precedes a. A range keeps to the type of its bound: n >=
// -10 with s == "x" gives f and a, but neither h (true) nor c ("3"). In TwoOrderings, s groups g,
// then c a f h, then b e, each by falling n; d is left out although it has an s.
const QueryCase kQueryCases[] = {
    {"NoFilterOrdersById", [](auto c) { return Query(c); }, {"a", "b", "c", "d", "e", "f", "g", "h"}},
    {"EqualityTreatsIntegerAndDoubleAlike", [](auto c) { return c.where("n", Op::Equal, 1); }, {"a", "e"}},
    {"EqualityWithDoubleFindsInteger", [](auto c) { return c.where("n", Op::Equal, 1.0); }, {"a", "e"}},
    {"RangeMatchesSameTypeOnlyAndOrdersByField", [](auto c) { return c.where("n", Op::Greater, 0); }, {"a", "e", "b"}},
    {"RangeBelow", [](auto c) { return c.where("n", Op::Less, 2); }, {"f", "a", "e"}},
    {"RangeInclusiveBounds", [](auto c) { return c.where("n", Op::GreaterOrEqual, 1).where("n", Op::LessOrEqual, 2.5); },
     {"a", "e", "b"}},
    {"StringRange", [](auto c) { return c.where("s", Op::Greater, "x"); }, {"b", "e", "d"}},
    {"TimestampRange", [](auto c) { return c.where("t", Op::GreaterOrEqual, at(60)); }, {"a"}},
    {"OrderByLeavesOutMissingAndOrdersByType", [](auto c) { return c.orderBy("n"); },
     {"g", "h", "f", "a", "e", "b", "c"}},
    {"OrderByDescendingBreaksTiesByIdDescending", [](auto c) { return c.orderBy("n", Direction::Descending); },
     {"c", "b", "e", "a", "f", "h", "g"}},
    {"LimitTakesFirstOfOrder", [](auto c) { return c.orderBy("n").limit(3); }, {"g", "h", "f"}},
    {"LimitOfDescendingOrder", [](auto c) { return c.orderBy("n", Direction::Descending).limit(2); }, {"c", "b"}},
    {"ArrayContainsSkipsNonArrays", [](auto c) { return c.where("tags", Op::ArrayContains, "red"); }, {"a", "e"}},
    {"EqualityPlusRange", [](auto c) { return c.where("s", Op::Equal, "x").where("n", Op::GreaterOrEqual, -10); },
     {"f", "a"}},
    {"EqualityPlusOrderDescending", [](auto c) { return c.where("s", Op::Equal, "x").orderBy("n", Direction::Descending); },
     {"c", "a", "f", "h"}},
    {"TwoOrderings", [](auto c) { return c.orderBy("s").orderBy("n", Direction::Descending); },
     {"g", "c", "a", "f", "h", "b", "e"}},
    {"NestedFieldPath", [](auto c) { return c.where("nested.k", Op::Equal, 5); }, {"f"}},
    {"EqualsNull", [](auto c) { return c.where("n", Op::Equal, nullptr); }, {"g"}},
    {"NoMatchingEqualityValue", [](auto c) { return c.where("s", Op::Equal, "none"); }, {}},
    {"TwoEqualityFilters", [](auto c) { return c.where("s", Op::Equal, "y").where("n", Op::Equal, 1); }, {"e"}},
    // A cursor is a position in the result's order, ties included: a and e both hold 1.
    {"StartAfterATieGoesOnById", [](auto c) { return c.orderBy("n").startAfter({1}, "a"); }, {"e", "b", "c"}},
    {"StartAfterInADescendingOrder", [](auto c) { return c.orderBy("n", Direction::Descending).startAfter({1}, "e"); },
     {"a", "f", "h", "g"}},
    {"StartAfterInAnEqualitysGroup",
     [](auto c) { return c.where("s", Op::Equal, "x").orderBy("n", Direction::Descending).startAfter({"3"}, "c"); },
     {"a", "f", "h"}},
    {"StartAfterOnTheRangesImpliedOrder", [](auto c) { return c.where("n", Op::Greater, 0).startAfter({1}, "a"); },
     {"e", "b"}},
    {"StartAfterAnIdAlone", [](auto c) { return Query(c).startAfter({}, "e"); }, {"f", "g", "h"}},
    {"StartAfterThenLimit", [](auto c) { return c.orderBy("n").startAfter({nullptr}, "g").limit(2); }, {"h", "f"}},
};

// The case name becomes the last part of the test name, so gtest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Firestore, QueryCases, ::testing::ValuesIn(kQueryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirestoreTest, QueryOfMissingCollectionIsEmpty) {
    // A collection without documents is no error: the query succeeds with nothing in it.
    EXPECT_TRUE(runTask(db->collection("nothing").where("a", Op::Equal, 1).get()).empty());
    EXPECT_EQ(runTask(db->collection("nothing").count()), 0);
}

TEST_F(FirestoreTest, SnapshotsCompareByDocumentsAndData) {
    seed("items", {{"a", {{"n", 1}}}, {"b", {{"n", 2}}}});
    const Query all = db->collection("items");
    const QuerySnapshot first = runTask(all.get());
    EXPECT_EQ(first, runTask(all.get()));
    runTask(db->doc("items/a").set({{"n", 1}}));  // rewritten unchanged
    EXPECT_EQ(first, runTask(all.get()));
    // A filter on n treats 1 and 1.0 alike, but the comparison of snapshots does not: changing
    // only the number's type makes the data differ.
    runTask(db->doc("items/a").set({{"n", 1.0}}));
    EXPECT_NE(first, runTask(all.get()));
    EXPECT_NE(first, runTask(all.limit(1).get()));
    EXPECT_EQ(runTask(db->doc("items/b").get()), runTask(db->doc("items/b").get()));
    EXPECT_NE(runTask(db->doc("items/a").get()), runTask(db->doc("items/b").get()));
}

TEST_F(FirestoreTest, SubCollectionsAreSeparateCollections) {
    seed("salons", {{"s1", {{"name", "One"}}}});
    seed("salons/s1/teamMembers", {{"m1", {{"name", "Ana"}}}, {"m2", {{"name", "Bo"}}}});
    // The document salons/s2 is never written. Its members can exist all the same, and they must
    // neither make s2 appear in salons nor leak into the members of s1.
    seed("salons/s2/teamMembers", {{"m3", {{"name", "Cy"}}}});
    EXPECT_EQ(ids(runTask(db->collection("salons").get())), QStringList{"s1"});
    // The parentheses keep the preprocessor from splitting the braced list at its comma into two
    // macro arguments.
    EXPECT_EQ(ids(runTask(db->doc("salons/s1").collection("teamMembers").get())), (QStringList{"m1", "m2"}));
}

TEST_F(FirestoreTest, IndexesFollowWritesAfterFirstQuery) {
    seed("appointments", {{"a1", {{"salonId", "s1"}, {"t", 1}}}, {"a2", {{"salonId", "s2"}, {"t", 5}}}});
    const Query bySalon = db->collection("appointments").where("salonId", Op::Equal, "s1");
    // Narrowing bySalon yields a new query and leaves bySalon as it was, which is why bySalon can
    // still return a4 and a5 further down.
    const Query bySalonAndTime = bySalon.where("t", Op::GreaterOrEqual, 3).where("t", Op::Less, 8);
    const Query byTime = db->collection("appointments").where("t", Op::Greater, 4);
    // All three queries run once before the writes, so anything built to answer them already
    // exists and has to be kept up to date from here on.
    EXPECT_EQ(ids(runTask(bySalon.get())), QStringList{"a1"});
    EXPECT_TRUE(runTask(bySalonAndTime.get()).empty());
    EXPECT_EQ(ids(runTask(byTime.get())), QStringList{"a2"});

    // Moves a2 into the group of s1 while its t stays 5, so it enters bySalonAndTime without any
    // change to the range field.
    runTask(db->doc("appointments/a2").update({{"salonId", "s1"}}));
    runTask(db->doc("appointments/a1").update({{"t", 7.5}}));
    // a3 sits on the inclusive lower bound 3 and a4 on the exclusive upper bound 8, so only a3
    // falls in the range. a5 has no t and can show up in bySalon alone.
    runTask(db->doc("appointments/a3").set({{"salonId", "s1"}, {"t", 3}}));
    runTask(db->doc("appointments/a4").set({{"salonId", "s1"}, {"t", 8}}));
    runTask(db->doc("appointments/a5").set({{"salonId", "s1"}}));
    EXPECT_EQ(ids(runTask(bySalon.get())), (QStringList{"a1", "a2", "a3", "a4", "a5"}));
    // Ordered by t, not by id: 3 (a3), 5 (a2), 7.5 (a1).
    EXPECT_EQ(ids(runTask(bySalonAndTime.get())), (QStringList{"a3", "a2", "a1"}));
    EXPECT_EQ(ids(runTask(byTime.get())), (QStringList{"a2", "a1", "a4"}));

    runTask(db->doc("appointments/a2").remove());
    // a1 still exists after this but has lost its t, so it must leave both time queries just as
    // the removed a2 does.
    runTask(db->doc("appointments/a1").update({{"t", FieldValue::deleteField()}}));
    EXPECT_EQ(ids(runTask(bySalonAndTime.get())), QStringList{"a3"});
    EXPECT_EQ(ids(runTask(byTime.get())), QStringList{"a4"});
}

TEST_F(FirestoreTest, InvalidPathsAndQueriesAreRefused) {
    // A document path needs an even number of segments, none of them empty. These have one, three,
    // none, and an empty one in the middle.
    for (const char* path : {"salons", "a/b/c", "", "a//b"}) {
        EXPECT_THROW(db->doc(path), CloudError) << path;
    }
    // The reverse rule: a collection path has an odd number of segments. The errors here come
    // while the reference or query is built, before anything is run.
    EXPECT_THROW(db->collection("salons/s1"), CloudError);
    EXPECT_THROW(db->collection("salons").limit(0), CloudError);
    EXPECT_THROW(db->collection("salons").where("a..b", Op::Equal, 1), CloudError);
    // A cursor names one document and gives one value for each ordered field.
    EXPECT_THROW(db->collection("salons").orderBy("n").startAfter({1, 2}, "a"), CloudError);
    EXPECT_THROW(db->collection("salons").orderBy("n").startAfter({}, "a"), CloudError);
    // Without an ordering the empty value list is correct, so the id alone causes the refusal: it
    // must be a single non-empty segment.
    for (const char* id : {"", "a/b", "a/b/c"}) EXPECT_THROW(db->collection("salons").startAfter({}, id), CloudError) << id;
    EXPECT_EQ(db->collection("salons").doc().id().size(), 20);
    // Each call without an id makes up a fresh one, so two references from the same collection
    // differ.
    EXPECT_NE(db->collection("salons").doc().id(), db->collection("salons").doc().id());
}

TEST_F(FirestoreTest, PathsLoseOneOuterSlashAndEverySegmentMustHoldSomething) {
    struct Case {
        const char* path;
        const char* document;    // the document's path, or nullptr when refused as a document
        const char* collection;  // the collection's path, or nullptr when refused as a collection
    };
    // One slash is dropped at either end before the segments are counted. "/salons/s1/" thus
    // becomes two segments, a document, while "//salons/s1" keeps a leading slash and so an empty
    // first segment, which is refused both ways.
    const Case cases[] = {
        {"salons/s1", "salons/s1", nullptr},
        {"/salons/s1/", "salons/s1", nullptr},
        {"salons/s1/team", nullptr, "salons/s1/team"},
        {"/salons/", nullptr, "salons"},
        {"/", nullptr, nullptr},
        {"//", nullptr, nullptr},
        {"//salons/s1", nullptr, nullptr},
        {"salons/s1//", nullptr, nullptr},
        {"salons//s1/team", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // path() gives the form without the outer slashes, not the text passed in. The unbraced
        // else belongs to the outer if because gtest's macros are written to be used that way.
        if (c.document) EXPECT_EQ(db->doc(c.path).path(), QString::fromUtf8(c.document));
        else EXPECT_THROW(db->doc(c.path), CloudError);
        if (c.collection) EXPECT_EQ(db->collection(c.path).path(), QString::fromUtf8(c.collection));
        else EXPECT_THROW(db->collection(c.path), CloudError);
    }
}

}  // namespace
}  // namespace firestore::testing
