// Keys are found the same way in small records and in large ones (more keys than are searched
// flat), including keys of equal length that differ only in their last character.
#include "app/core/models/field_reader.h"

#include "model_test_support.h"

using firestore::Map;
using firestore::Value;

namespace {

// A record of `size` keys "key00", "key01"...: each holds its number, but "key01" holds null and
// "key02" a text.
Map record(int size) {
    Map data;
    for (int i = 0; i < size; ++i) data[QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0'))] = int64_t(i);
    data[QStringLiteral("key01")] = Value();
    data[QStringLiteral("key02")] = QStringLiteral("two");
    return data;
}

TEST(FieldReader, FindsEveryKeyOfSmallAndLargeRecords) {
    for (const int size : {3, 32, 33, 60}) {
        SCOPED_TRACE(size);
        const Map data = record(size);
        const FieldReader r(data, QStringLiteral("Test"));
        for (int i = 3; i < size; ++i) EXPECT_EQ(r.integer(QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0')), -1), i);
        EXPECT_EQ(r.integer(QStringLiteral("key01"), -1), -1) << "null takes the default";
        EXPECT_EQ(r.integer(QStringLiteral("key99"), -1), -1) << "absent takes the default";
        EXPECT_EQ(r.integer(QStringLiteral("key0"), -1), -1) << "a shorter key is another key";
        EXPECT_EQ(r.text(QStringLiteral("key02")), QStringLiteral("two"));
        model_test::expectRejected([&] { r.text(QStringLiteral("key00")); }, QStringLiteral("key00"));
    }
}

TEST(FieldReader, ReadsANestedMapInPlace) {
    const Map data{{"counts", Map{{"Coupe", int64_t(2)}}}, {"nothing", Value()}, {"text", "x"}};
    const FieldReader r(data, QStringLiteral("Test"));
    const Map* counts = r.optionalMap(QStringLiteral("counts"));
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts, &data.at(QStringLiteral("counts")).toMap()) << "the stored map, not a copy";
    EXPECT_EQ(r.optionalMap(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(r.optionalMap(QStringLiteral("absent")), nullptr);
    model_test::expectRejected([&] { r.optionalMap(QStringLiteral("text")); }, QStringLiteral("text"));
}

}  // namespace
