// Client summaries and review rewards: their records, the clients' period query and the
// pending rewards' live list.

#include "app/core/models/client_summary_model.h"
#include "app/core/models/review_reward_model.h"
#include "app/core/providers/client_providers.h"
#include "app/core/services/database_test_support.h"
#include "app/core/providers/state_world.h"
#include "support/device_zone.h"

using firestore::Map;
using firestore::Value;
using namespace state_testing;

namespace {

TEST(ClientSummaryRecord, AbsentKeysTakeTheirDefaults) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);
    // The null clientName is treated like an absent one and takes the dash, while the integer 120
    // is accepted for a real total.
    const ClientSummaryModel s = ClientSummaryModel::fromFirestore("c1", {{"totalSpent", 120}, {"clientName", Value()}});
    EXPECT_EQ(s.id(), "c1");
    EXPECT_EQ(s.type(), "registered");
    EXPECT_EQ(s.clientName(), "—");
    EXPECT_EQ(s.clientPhone(), "");
    EXPECT_EQ(s.visitCount(), 0);
    EXPECT_EQ(s.totalSpent(), 120.0);
    // Both visits default to the moment of conversion, which is comparable only because the clock
    // is fake.
    EXPECT_EQ(s.firstVisit(), clock.now());
    EXPECT_EQ(s.lastVisit(), clock.now());
    EXPECT_TRUE(s.servicesCount().isEmpty());
}

TEST(ClientSummaryRecord, WalkInIsTheExactTypeOnly) {
    // The match is case sensitive, and a null type falls back to registered, so neither Walk-in
    // nor null counts as a walk-in.
    const std::pair<Value, bool> cases[] = {{"walk-in", true}, {"Walk-in", false}, {"registered", false},
                                            {"other", false},  {Value(), false}};
    for (const auto& [type, walkIn] : cases)
        EXPECT_EQ(ClientSummaryModel::fromFirestore("c", {{"type", type}}).isWalkIn(), walkIn);
}

TEST(ClientSummaryRecord, TheFavoriteServiceIsTheFirstHighestCountAboveZero) {
    // A later service replaces the favorite only with a strictly higher count: at 3 and 3 Brushing
    // stays ahead of Coupe, and at 1, 3, 3 Coupe wins over Soin. The best must also be above zero,
    // so counts of 0 or null alone give the dash.
    const std::pair<Map, QString> cases[] = {
        {{{"Brushing", 3}, {"Coupe", 3}, {"Soin", 1}}, "Brushing"},
        {{{"Brushing", 1}, {"Coupe", 3}, {"Soin", 3}}, "Coupe"},
        {{{"Coupe", 0}, {"Soin", 0}}, "—"},
        {{}, "—"},
        {{{"Coupe", Value()}, {"Soin", 1}}, "Soin"},
        {{{"Coupe", Value()}}, "—"},
    };
    for (const auto& [counts, favorite] : cases)
        EXPECT_EQ(ClientSummaryModel::fromFirestore("c", {{"servicesCount", counts}}).favoriteService(), favorite);
    // The fallback of -1 tells the two outcomes apart: a null count keeps its key with the value
    // 0, whereas a dropped key would return -1.
    EXPECT_EQ(ClientSummaryModel::fromFirestore("c", {{"servicesCount", Map{{"Coupe", Value()}}}}).servicesCount().value("Coupe", -1), 0);
}

TEST(ClientSummaryRecord, AValueOfAnotherTypeFailsTheDocument) {
    // Counts must be stored as integers, so even the whole real 3.0 fails, as does 2.5 inside
    // servicesCount. Each map has a single key, leaving no doubt about which value caused the
    // failure.
    const Map cases[] = {
        {{"visitCount", "3"}},     {{"visitCount", 3.0}},           {{"servicesCount", Map{{"Coupe", 2.5}}}},
        {{"clientName", 5}},       {{"clientEmail", 3}},
        {{"clientId", false}},     {{"lastVisit", "2025-03-01"}},   {{"totalSpent", "120"}},
    };
    for (const Map& data : cases) {
        try {
            ClientSummaryModel::fromFirestore("c", data);
            // Reached only when the conversion did not throw; the first key is the only one, so it
            // names the case.
            ADD_FAILURE() << "accepted " << data.begin()->first.toStdString();
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "invalid-argument");
        }
    }
}

// The flag is true only for the boolean true; whatever else another program stored there reads as
// false and never fails the document, and with it the whole client list.
TEST(ClientSummaryRecord, AMigrationFlagOfAnyKindNeverFailsTheDocument) {
    for (const Value& flag : {Value(true), Value(false), Value("true"), Value("yes"), Value(1), Value(), Value(1.0)})
        EXPECT_NO_THROW(ClientSummaryModel::fromFirestore("c", {{"migratedFromWalkIn", flag}}));
}

// Unlike a summary's visits, a reward's creation time has no default: a null createdAt fails,
// while a null validatedAt is accepted.
TEST(ReviewRewardRecord, CreationTimeIsRequiredAndTheOtherKeysAreTypeChecked) {
    const Map created{{"createdAt", utc(2025, 3, 1)}};
    EXPECT_EQ(ReviewRewardModel::fromFirestore("r", created).createdAt(), utcTime(2025, 3, 1));
    Map withNullValidation = created;
    withNullValidation["validatedAt"] = Value();
    EXPECT_NO_THROW(ReviewRewardModel::fromFirestore("r", withNullValidation));
    const std::pair<const char*, Value> bad[] = {{"createdAt", Value()},      {"createdAt", "2025-03-01"},
                                                 {"discountPercent", 10.5}, {"validatedAt", "today"},
                                                 {"status", 1},             {"promoCode", false}};
    for (const auto& [key, value] : bad) {
        // Starts again from the valid document for each row, so the bad value is the only possible
        // cause of the exception.
        Map data = created;
        data[key] = value;
        EXPECT_THROW(ReviewRewardModel::fromFirestore("r", data), async::CloudError) << key;
    }
}

class ClientSummariesQueryTest : public StateWorld {
protected:
    // Fixes now at 10 March 2025, noon. The periods are counted back from it, so the dates in the
    // tests below depend on this value.
    ClientSummariesQueryTest() { clock.setNow(utcTime(2025, 3, 10, 12)); }

    // Without a lastVisit the key is left out entirely, not written as null. The extra entries are
    // applied last and can replace the others.
    void putSummary(const QString& id, std::optional<firestore::Timestamp> lastVisit, Map extra = {}) {
        Map data{{"clientName", id}};
        if (lastVisit) data["lastVisit"] = *lastVisit;
        for (auto& [k, v] : extra) data[k] = v;
        put("salons/s1/clientSummaries/" + id, data);
    }
    // Returns ids in list order, so comparing the result checks the sorting as well as the
    // selection.
    static QStringList names(const QList<ClientSummaryModel>& list) {
        QStringList out;
        for (const auto& s : list) out << s.id();
        return out;
    }
    // With the device in UTC, a bound taken in local time falls on the same instant as the utc()
    // stamps, whatever the machine's own zone.
    testing_support::ScopedDeviceZone zone{"UTC"};
};

// Seen from 10 March 2025, the initial period begins between the august and september summaries:
// 31 August 23:59 is out and 1 September is in. Last year brings august back but still leaves out
// January 2023, which only the unrestricted period lists.
TEST_F(ClientSummariesQueryTest, ThePeriodBoundsTheLastVisitAndSwitchingReopensTheQuery) {
    putSalon();
    putSummary("recent", utc(2025, 3, 1));
    putSummary("september", utc(2024, 9, 1));
    putSummary("august", utc(2024, 8, 31, 23, 59));
    putSummary("ancient", utc(2023, 1, 1));
    putSummary("neverVisited", std::nullopt);
    // Belongs to another salon and has a recent visit, so it would appear in the first list if the
    // query were not limited to the owner's salon.
    put("salons/s2/clientSummaries/x", {{"lastVisit", utc(2025, 3, 2)}});
    signIn();
    keep(ownerClientSummariesProvider);
    EXPECT_EQ(names(dataWhen(ownerClientSummariesProvider, [](const auto& l) { return !l.isEmpty(); })),
              (QStringList{"recent", "september"}));
    // Taken while one period's query is open. The same number at the end shows that each switch
    // closed the old listener instead of adding another.
    const int listeners = backend().listenerCount();

    container.set(clientsPeriodProvider, ClientsPeriod::lastYear);
    // Waiting for the size skips the two-entry list of the previous period, which may still be
    // current right after the switch.
    EXPECT_EQ(names(dataWhen(ownerClientSummariesProvider, [](const auto& l) { return l.size() == 3; })),
              (QStringList{"recent", "september", "august"}));
    container.set(clientsPeriodProvider, ClientsPeriod::all);
    EXPECT_EQ(names(dataWhen(ownerClientSummariesProvider, [](const auto& l) { return l.size() == 4; })),
              (QStringList{"recent", "september", "august", "ancient"}))
        << "a summary without lastVisit is never listed";
    EXPECT_EQ(backend().listenerCount(), listeners);
}

TEST_F(ClientSummariesQueryTest, ABadSummaryFailsTheListUntilItIsMended) {
    putSalon();
    putSummary("good", utc(2025, 3, 1));
    signIn();
    keep(ownerClientSummariesProvider);
    dataWhen(ownerClientSummariesProvider, [](const auto& l) { return l.size() == 1; });
    // The string count makes this one document unreadable. It is not skipped: the whole list turns
    // into an error, although the good summary is unchanged.
    putSummary("bad", utc(2025, 3, 2), {{"visitCount", "3"}});
    EXPECT_TRUE(waitUntil([&] { return container.read(ownerClientSummariesProvider).hasError(); }));
    EXPECT_EQ(container.read(ownerClientSummariesProvider).error()->code(), "invalid-argument");
    // Changes only the count and leaves lastVisit at 2 March, so the mended summary is listed
    // ahead of the one from 1 March. The list recovers without the provider being recreated by the
    // test.
    update("salons/s1/clientSummaries/bad", {{"visitCount", 3}});
    EXPECT_EQ(names(dataWhen(ownerClientSummariesProvider, [](const auto& l) { return l.size() == 2; })),
              (QStringList{"bad", "good"}));
}

// The two excluded rewards are newer than both expected ones, so a missing status or salon filter
// would put them at the front. The older pending reward is stored first, so the expected order
// cannot come from insertion.
TEST_F(ClientSummariesQueryTest, PendingRewardsAreTheSalonsPendingOnesNewestFirst) {
    put("reviewRewards/old", {{"salonId", "s1"}, {"status", "pending"}, {"createdAt", utc(2025, 1, 1)}});
    put("reviewRewards/new", {{"salonId", "s1"}, {"status", "pending"}, {"createdAt", utc(2025, 3, 1)}});
    put("reviewRewards/used", {{"salonId", "s1"}, {"status", "validated"}, {"createdAt", utc(2025, 3, 2)}});
    put("reviewRewards/elsewhere", {{"salonId", "s2"}, {"status", "pending"}, {"createdAt", utc(2025, 3, 3)}});
    DatabaseService service;
    testing_support::StreamProbe<QList<ReviewRewardModel>> rewards(service.getPendingReviewRewards("s1"));
    rewards.waitFor(1);
    QStringList listed;
    for (const auto& r : rewards.value()) listed << r.id();
    EXPECT_EQ(listed, (QStringList{"new", "old"}));
}

}  // namespace
