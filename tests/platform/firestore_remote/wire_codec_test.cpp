// Field paths and resource names as the protocol spells them.
#include "platform/firestore/remote/wire_codec.h"

#include <gtest/gtest.h>

namespace firestore::remote::testing {
namespace {

// A path's names are joined with dots. A name goes bare when it starts with an ASCII letter or
// underscore and continues with those or digits, as "b_2" does; the others are wrapped in
// backticks. "9lives" is quoted for its leading digit, "2024-05-01" for its hyphens too, and "é"
// for not being ASCII. Inside the quotes a backtick or backslash gets a backslash before it.
TEST(WireCodec, FieldPathsQuoteNamesThatAreNotIdentifiers) {
    const std::pair<QStringList, std::string> cases[] = {
        {{"a", "b_2"}, "a.b_2"},
        {{"hours", "2024-05-01"}, "hours.`2024-05-01`"},
        {{"9lives"}, "`9lives`"},
        {{"back`tick", "slash\\"}, "`back\\`tick`.`slash\\\\`"},
        {{"é"}, "`é`"},
    };
    for (const auto& [names, expected] : cases) EXPECT_EQ(encodeFieldPath(names), expected);
}

TEST(WireCodec, ResourceNames) {
    const ResourceNames names(QStringLiteral("proj"));
    EXPECT_EQ(names.documentName("salons/s1"), "projects/proj/databases/(default)/documents/salons/s1");
    // pathOf undoes documentName: it strips the database prefix and gives back the relative path.
    EXPECT_EQ(names.pathOf("projects/proj/databases/(default)/documents/salons/s1"), "salons/s1");
    // The parent is the path without its last segment, the collection id. A top-level collection
    // leaves nothing, so its parent is the documents root, with no trailing slash.
    EXPECT_EQ(names.queryParent("salons"), "projects/proj/databases/(default)/documents");
    EXPECT_EQ(names.queryParent("salons/s1/teamMembers"), "projects/proj/databases/(default)/documents/salons/s1");
    // A name from another project is refused, and so is the bare documents root, which has no path
    // after the prefix.
    for (const char* foreign : {"projects/other/databases/(default)/documents/a/b", "projects/proj/databases/(default)/documents"}) {
        EXPECT_THROW(names.pathOf(foreign), CloudError) << foreign;
    }
}

// A cursor follows the whole ordering, so the query states it whole: the order-bys, a range's
// field, then the document name in the last direction; the position is the document's values and
// its name, and the result starts just after it.
TEST(WireCodec, AStartCursorSendsTheWholeOrderingAndTheDocumentsPosition) {
    const ResourceNames names(QStringLiteral("proj"));
    const std::string root = "projects/proj/databases/(default)/documents/";
    struct Case {
        const char* name;
        QuerySpec spec;
        std::vector<std::pair<std::string, v1::StructuredQuery::Direction>> order;
    };
    // The first case adds only the name, descending like sentAt. The second has no order-by, so
    // the range's field comes first, ascending, and the name follows.
    const Case cases[] = {
        {"Descending",
         QuerySpec{"conversations/c1/messages", {}, {{"sentAt", {"sentAt"}, Direction::Descending}}, 50,
                   Cursor{{Timestamp{5, 1000}}, "m1"}},
         {{"sentAt", v1::StructuredQuery::DESCENDING}, {"__name__", v1::StructuredQuery::DESCENDING}}},
        {"ImpliedByARange",
         QuerySpec{"conversations/c1/messages", {{"sentAt", {"sentAt"}, Op::Greater, Timestamp{1, 0}}}, {}, std::nullopt,
                   Cursor{{Timestamp{5, 1000}}, "m1"}},
         {{"sentAt", v1::StructuredQuery::ASCENDING}, {"__name__", v1::StructuredQuery::ASCENDING}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const v1::StructuredQuery q = encodeQuery(c.spec, names);
        // Fatal, because the loop below indexes the query's orderings by the expected count.
        ASSERT_EQ(size_t(q.order_by_size()), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(q.order_by(int(i)).field().field_path(), c.order[i].first);
            EXPECT_EQ(q.order_by(int(i)).direction(), c.order[i].second);
        }
        ASSERT_TRUE(q.has_start_at());
        // A start position with before unset excludes the document at the cursor itself.
        EXPECT_FALSE(q.start_at().before());
        // One value for each ordering entry: sentAt, then the name. The cursor holds the bare id
        // "m1", while the query needs the full resource name.
        ASSERT_EQ(q.start_at().values_size(), 2);
        EXPECT_EQ(q.start_at().values(0).timestamp_value().seconds(), 5);
        EXPECT_EQ(q.start_at().values(0).timestamp_value().nanos(), 1000);
        EXPECT_EQ(q.start_at().values(1).reference_value(), root + "conversations/c1/messages/m1");
    }
    QuerySpec plain{"salons", {}, {{"name", {"name"}, Direction::Ascending}}, std::nullopt, std::nullopt};
    const v1::StructuredQuery q = encodeQuery(plain, names);
    EXPECT_EQ(q.order_by_size(), 1) << "without a cursor, the service completes the ordering itself";
    EXPECT_FALSE(q.has_start_at());
}

}  // namespace
}  // namespace firestore::remote::testing
