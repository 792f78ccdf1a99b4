// The salon's blocked numbers on the embedded store: entries as stored, added one at a time and
// removed by their whole value.

#include "app/core/services/blacklist_service.h"
#include "app/core/services/database_test_support.h"

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;
using namespace testing_support;

namespace {

// The salon written before each test has no "blacklist" key, so a test that blocks a number also
// shows that the list is created on the first write. stored() gives the raw array for comparing
// whole values, read() the same document parsed into entries.
class BlacklistServiceTest : public DatabaseFixture {
protected:
    void SetUp() override { put("salons/s1", {{"name", "Salon Nour"}, {"createdAt", utc(2024, 1, 1)}}); }

    // A salon without the key counts as an empty list, so a test can compare the result without
    // first asking whether anything was ever blocked.
    Array stored() {
        const Map salon = get("salons/s1");
        const auto it = salon.find("blacklist");
        return it == salon.end() ? Array{} : it->second.toArray();
    }
    QList<BlacklistEntry> read() { return BlacklistEntry::listOf(get("salons/s1")); }

    BlacklistService service;
};

TEST_F(BlacklistServiceTest, TheSameNumberBlockedTwiceIsTwoEntriesAndUnblockRemovesOnlyTheOneShown) {
    const QDateTime first(QDate(2025, 3, 1), QTime(10, 0), Qt::UTC);
    runTask(service.block("s1", BlacklistEntry::create("Sara", "+212 600-000000", first)));
    // Same name and phone, 90 seconds later: the time is the one thing that tells the two entries
    // apart.
    runTask(service.block("s1", BlacklistEntry::create("Sara", "+212 600-000000", first.addSecs(90))));
    const QList<BlacklistEntry> entries = read();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).phone(), "+212 600-000000") << "stored as typed";
    EXPECT_EQ(entries.at(0).blockedAt(), first.toLocalTime());

    runTask(service.unblock("s1", entries.at(1)));
    // The earlier entry must survive. Removal by name or phone would have taken both.
    EXPECT_EQ(read(), QList<BlacklistEntry>{entries.at(0)});
}

TEST_F(BlacklistServiceTest, UnblockRemovesAnEntryWrittenElsewhereExactlyAsStored) {
    // Another program's entry: a key this system never writes, a time finer than a microsecond.
    const Map foreign{{"name", "Hind"},
                      {"phone", "0600000001"},
                      {"blockedAt", Timestamp{1'740'000'000, 123'456'789}},
                      {"reason", "no-show"}};
    const Map ours{{"name", "Leila"}, {"phone", "0600000002"}, {"blockedAt", utc(2025, 2, 1)}};
    put("salons/s1", {{"createdAt", utc(2024, 1, 1)}, {"blacklist", Array{Value(foreign), Value(ours)}}});

    const QList<BlacklistEntry> entries = read();
    ASSERT_EQ(entries.size(), 2);
    // The entry carries the whole stored map, with the "reason" key and all nine digits of the
    // fraction. Removal compares whole values, so a map rebuilt from name, phone and time alone
    // would match nothing.
    EXPECT_EQ(entries.at(0).stored(), foreign);
    runTask(service.unblock("s1", entries.at(0)));
    EXPECT_EQ(stored(), Array{Value(ours)});
}

TEST_F(BlacklistServiceTest, ReadsWhatIsThereAndLeavesOutItemsThatAreNotEntries) {
    // Three items, two entries: the bare text "0622" is dropped, while a map counts as an entry
    // even when its fields have the wrong type.
    put("salons/s1", {{"createdAt", utc(2024, 1, 1)},
                      {"blacklist", Array{Value(Map{{"phone", "0611"}, {"blockedAt", "yesterday"}}), Value("0622"),
                                          Value(Map{{"name", 5}, {"phone", Value()}})}}});
    const QList<BlacklistEntry> entries = read();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).name(), std::nullopt);
    EXPECT_EQ(entries.at(0).phone(), "0611");
    EXPECT_EQ(entries.at(0).blockedAt(), std::nullopt);
    EXPECT_EQ(entries.at(1).name(), std::nullopt);
    // A null phone reads as an empty text, whereas a missing or wrongly typed name or time reads
    // as none.
    EXPECT_EQ(entries.at(1).phone(), "");

    // No key, a null and a text in place of the array all give an empty list, not an error.
    for (const Map& data : {Map{}, Map{{"blacklist", Value()}}, Map{{"blacklist", "none"}}})
        EXPECT_TRUE(BlacklistEntry::listOf(data).isEmpty());
}

TEST_F(BlacklistServiceTest, TheLiveListFollowsEachChangeAndAMissingSalonIsEmpty) {
    StreamProbe<QList<BlacklistEntry>> probe(service.watch("s1"));
    probe.waitFor(1);
    EXPECT_TRUE(probe.value().isEmpty());
    runTask(service.block("s1", BlacklistEntry::create("Sara", "0600", QDateTime::currentDateTimeUtc())));
    probe.waitFor(2);
    ASSERT_EQ(probe.value().size(), 1);
    EXPECT_EQ(probe.value().front().name(), "Sara");

    // Watching a salon that does not exist must give an empty first result rather than a failed
    // one.
    StreamProbe<QList<BlacklistEntry>> missing(service.watch("nowhere"));
    missing.waitFor(1);
    EXPECT_FALSE(missing.failed());
    EXPECT_TRUE(missing.value().isEmpty());
}

TEST_F(BlacklistServiceTest, AFailedWriteReachesTheCaller) {
    backend().failNext("salons/s1", "permission-denied");
    try {
        runTask(service.block("s1", BlacklistEntry::create("Sara", "0600", QDateTime::currentDateTimeUtc())));
        // Reached only when no exception came. It records the failure without throwing, so the
        // handler below is not entered by it.
        ADD_FAILURE() << "the write did not fail";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "permission-denied");
    }
    EXPECT_TRUE(stored().empty());
}

}  // namespace
