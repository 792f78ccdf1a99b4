// Field paths and resource names as the protocol spells them.
#include "platform/firestore/remote/wire_codec.h"

#include <gtest/gtest.h>

namespace firestore::remote::testing {
namespace {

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
    EXPECT_EQ(names.pathOf("projects/proj/databases/(default)/documents/salons/s1"), "salons/s1");
    EXPECT_EQ(names.queryParent("salons"), "projects/proj/databases/(default)/documents");
    EXPECT_EQ(names.queryParent("salons/s1/teamMembers"), "projects/proj/databases/(default)/documents/salons/s1");
    for (const char* foreign : {"projects/other/databases/(default)/documents/a/b", "projects/proj/databases/(default)/documents"}) {
        EXPECT_THROW(names.pathOf(foreign), CloudError) << foreign;
    }
}

}  // namespace
}  // namespace firestore::remote::testing
