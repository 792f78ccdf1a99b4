// Keys are found the same way in small records and in large ones (more keys than are searched
// flat), including keys of equal length that differ only in their last character.
#include "app/core/models/field_reader.h"

#include "model_test_support.h"
#include "platform/firestore/firestore.h"
#include "support/run_task.h"

#include <functional>

using firestore::Array;
using firestore::Map;
using firestore::Value;

namespace {

// A record of `size` keys "key00", "key01"...: each holds its number, but "key01" holds null and
// "key02" a text.
Map record(int size) {
    Map data;
    // Numbers are padded to two digits, as in key07, which gives all keys the same length and lets
    // them differ only at the end.
    for (int i = 0; i < size; ++i) data[QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0'))] = int64_t(i);
    // Set after the loop to replace the numbers it stored. The size must be at least 3, or these
    // two lines would add keys beyond it.
    data[QStringLiteral("key01")] = Value();
    data[QStringLiteral("key02")] = QStringLiteral("two");
    return data;
}

TEST(FieldReader, FindsEveryKeyOfSmallAndLargeRecords) {
    // The sizes run from three keys to sixty, so that both the flat search and the one for larger
    // records are used.
    for (const int size : {3, 32, 33, 60}) {
        SCOPED_TRACE(size);
        const Map data = record(size);
        const FieldReader r(data, QStringLiteral("Test"));
        // Starts at 3 because the first three keys are checked separately below; with a size of 3
        // this loop does nothing.
        for (int i = 3; i < size; ++i) EXPECT_EQ(r.integer(QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0')), -1), i);
        EXPECT_EQ(r.integer(QStringLiteral("key01"), -1), -1) << "null takes the default";
        EXPECT_EQ(r.integer(QStringLiteral("key99"), -1), -1) << "absent takes the default";
        EXPECT_EQ(r.integer(QStringLiteral("key0"), -1), -1) << "a shorter key is another key";
        EXPECT_EQ(r.text(QStringLiteral("key02")), QStringLiteral("two"));
        // A value of the wrong type throws instead of taking the default, which is reserved for
        // null and absent keys.
        model_test::expectRejected([&] { r.text(QStringLiteral("key00")); }, QStringLiteral("key00"));
    }
}

// The returned pointer leads into the record, so it may be used only as long as the record lives.
// Null and absent keys give a null pointer, while a text throws.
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

// A document read from its stored form gives what its map gives: each reading of each key the same
// value, or the same error.
TEST(FieldReader, ReadsAStoredDocumentAsItsMap) {
    // Covers texts, numbers, a flag, a time, null, lists and nested maps. The value 1 << 40 does
    // not fit in 32 bits, and the list "mixed" is valid to store but not to read as a list of
    // texts.
    Map data{
        {"text", "Coupe"}, {"long", QString(40, QChar(u'é'))}, {"int", int64_t(7)}, {"big", int64_t(1) << 40},
        {"real", 2.5}, {"flag", true}, {"when", model_test::stamp(2026, 3, 7, 9, 30, 123)}, {"null", Value()},
        {"texts", Array{"a", "b"}}, {"mixed", Array{"a", 1}}, {"counts", Map{{"Coupe", int64_t(2)}, {"deep", Map{{"x", Array{}}}}}},
    };
    for (int i = 0; i < 30; ++i) data[QStringLiteral("more%1").arg(i)] = i;  // beyond the keys searched flat in a map
    const auto db = firestore::Firestore::inMemory();
    // The detour through the in-memory database is what yields a document in its stored form; the
    // map alone would only exercise the other reader.
    testing_support::runTask(db->doc("records/r1").set(data));
    const firestore::DocumentSnapshot doc = testing_support::runTask(db->doc("records/r1").get());
    // Without the stored fields the comparison below would no longer test the stored form, so the
    // test stops here.
    ASSERT_TRUE(doc.storedFieldList());
    const FieldReader fromMap(data, QStringLiteral("Test")), fromStored(doc, QStringLiteral("Test"));

    // Each reading as a value: what it gave, or the error it threw.
    using Reading = std::function<Value(const FieldReader&, const QString&)>;
    // Turns an unset optional into a null Value, which lets results of different types be compared
    // in one way.
    const auto opt = [](const auto& o, auto convert) { return o ? Value(convert(*o)) : Value(); };
    const auto same = [](const auto& v) { return v; };
    const auto texts = [](const QStringList& l) {
        Array a;
        for (const QString& t : l) a.push_back(t);
        return a;
    };
    // Each reading is applied to each key, fitting or not, so errors and defaults are compared as
    // well as values. The fallbacks, such as -1, show when a default was taken.
    const std::vector<std::pair<const char*, Reading>> readings{
        {"text", [](const FieldReader& r, const QString& k) { return Value(r.text(k, "fallback")); }},
        {"optionalText", [&](const FieldReader& r, const QString& k) { return opt(r.optionalText(k), same); }},
        {"number", [](const FieldReader& r, const QString& k) { return Value(r.number(k, -1)); }},
        {"integer", [](const FieldReader& r, const QString& k) { return Value(r.integer(k, -1)); }},
        {"truncated", [](const FieldReader& r, const QString& k) { return Value(r.truncated(k, -1)); }},
        {"optionalBoolean", [&](const FieldReader& r, const QString& k) { return opt(r.optionalBoolean(k), same); }},
        {"optionalTextList", [&](const FieldReader& r, const QString& k) { return opt(r.optionalTextList(k), texts); }},
        {"optionalMap", [](const FieldReader& r, const QString& k) { return r.optionalMap(k) ? Value(*r.optionalMap(k)) : Value(); }},
        {"optionalLocalTime", [](const FieldReader& r, const QString& k) {
             // The stamp is compared rather than a converted date, which could hide a difference
             // below the millisecond.
             const auto t = r.optionalLocalTime(k);
             return t ? Value(t->stamp) : Value();
         }},
        {"requiredUtcTime", [](const FieldReader& r, const QString& k) { return Value(r.requiredUtcTime(k).stamp); }},
    };
    // An error becomes a text of its code and message, so both readers must fail in the same
    // words. Just CloudError is caught; another exception escapes and fails the test.
    const auto outcome = [](const Reading& read, const FieldReader& r, const QString& key) {
        try {
            return read(r, key);
        } catch (const async::CloudError& e) {
            return Value(QStringLiteral("error: ") + e.code() + u' ' + e.message());
        }
    };
    QStringList keys{"absent", "more29"};
    for (const auto& [key, value] : data) keys << key;
    for (const auto& [name, read] : readings) {
        for (const QString& key : keys) {
            EXPECT_EQ(outcome(read, fromStored, key), outcome(read, fromMap, key)) << name << " of " << key.toStdString();
        }
    }
    // Agreement between the readers would not reveal an error they share, so a few results are
    // also checked against fixed values. The 40 accented letters take 80 bytes in UTF-8, which
    // makes a mix-up of bytes and characters visible.
    EXPECT_EQ(fromStored.text("long"), QString(40, QChar(u'é')));
    EXPECT_EQ(fromStored.optionalMap("counts")->at("deep"), Value(Map{{"x", Array{}}}));
    // One number among the texts makes the whole list an error; unlike in the catalogue's
    // services, it is not skipped.
    model_test::expectRejected([&] { fromStored.textList("mixed"); }, "mixed");
}

}  // namespace
