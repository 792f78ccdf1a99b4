/*
 * Runs the promotion, review reward and monthly charge calls of DatabaseService against an
 * in-memory recording database. Tests store documents with put, run a call to its end, then check
 * the data left behind and often the exact writes, since a needless write can leave the same data.
 * Lists are read through live streams with a probe that waits for successive values. The switch of
 * generated promotions gets the closest look, because it may span several commits and its flag on
 * the salon must be written last.
 */
#include "app/core/services/database_service.h"

#include "app/core/services/database_test_support.h"
#include "recording_database.h"

using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

class PromotionsChargesTest : public RecordingFixture {
protected:
    DatabaseService m_service;
};

// --- Promotions ---

TEST_F(PromotionsChargesTest, PromotionsAreTheSalonsNewestFirst) {
    put("promotions/a", {{"salonId", "s1"}, {"title", "A"}, {"createdAt", utc(2026, 1, 1)}});
    put("promotions/b", {{"salonId", "s1"}, {"title", "B"}, {"createdAt", utc(2026, 2, 1)}});
    // The newest of the three, but of another salon: it would come first if the list were not
    // limited to s1.
    put("promotions/c", {{"salonId", "s2"}, {"title", "C"}, {"createdAt", utc(2026, 3, 1)}});

    StreamProbe probe(m_service.getPromotions("s1"));
    probe.waitFor(1);
    EXPECT_EQ(ids(probe.value()), (QStringList{"b", "a"}));
}

TEST_F(PromotionsChargesTest, APromotionIsAddedSwitchedAndDeleted) {
    PromotionModel::Fields fields;
    fields.salonId = "s1";
    fields.title = "Printemps";
    fields.discountPercent = 15.0;
    fields.createdAt = QDateTime(QDate(2026, 3, 20), QTime(9, 0), Qt::UTC);
    const PromotionModel promotion(fields);

    runTask(m_service.addPromotion(promotion));
    ASSERT_EQ(m_backend->commits.size(), 1u);
    // The id is chosen when the promotion is added, so it is read from the recorded path;
    // section('/', 1) keeps what follows "promotions/".
    const QString path = m_backend->commits.front().front().path;
    EXPECT_EQ(get(path), promotion.toMap());
    const QString id = path.section('/', 1);

    // The value given is written, even when the promotion already holds it.
    m_backend->commits.clear();
    runTask(m_service.togglePromotionActive(id, true));
    ASSERT_EQ(m_backend->commits.size(), 1u);
    EXPECT_EQ(m_backend->commits.front().front().data, (Map{{"isActive", true}}));
    runTask(m_service.togglePromotionActive(id, false));
    EXPECT_EQ(field(path, "isActive"), Value(false));

    runTask(m_service.deletePromotion(id));
    EXPECT_FALSE(exists(path));
    // Switching a deleted promotion fails instead of creating a document that holds nothing but
    // isActive.
    EXPECT_THROW(runTask(m_service.togglePromotionActive(id, true)), async::CloudError);
}

TEST_F(PromotionsChargesTest, SwitchingWritesOnlyTheGeneratedPromotionsThatChangeThenTheFlag) {
    for (const char* id : {"ai1", "ai2"})
        put(QStringLiteral("promotions/") + id, {{"salonId", "s1"}, {"isAiGenerated", true}, {"isActive", true}});
    put("promotions/aiOff", {{"salonId", "s1"}, {"isAiGenerated", true}, {"isActive", false}});
    // Without an isActive field a generated promotion is not known to be off, so switching off
    // must write it, unlike aiOff.
    put("promotions/aiUnset", {{"salonId", "s1"}, {"isAiGenerated", true}});
    for (const char* id : {"manual1", "manual2"})
        put(QStringLiteral("promotions/") + id, {{"salonId", "s1"}, {"isAiGenerated", false}, {"isActive", true}});
    put("promotions/elsewhere", {{"salonId", "s2"}, {"isAiGenerated", true}, {"isActive", true}});
    put("salons/s1", {{"name", "Salon"}, {"aiPromosEnabled", true}});

    runTask(m_service.setAiPromotionsActive("s1", false));

    ASSERT_EQ(m_backend->commits.size(), 1u);
    QStringList written = m_backend->writtenPaths();
    // Only the place of the flag is fixed. The order among the promotions is not part of the
    // contract, so the remaining paths are sorted before comparing.
    EXPECT_EQ(written.takeLast(), "salons/s1") << "the flag goes last";
    written.sort();
    EXPECT_EQ(written, (QStringList{"promotions/ai1", "promotions/ai2", "promotions/aiUnset"}))
        << "one already off is not written again";
    // Each write must carry its single key; anything more could overwrite other fields that
    // changed in the meantime.
    for (const auto& write : m_backend->commits.front()) {
        if (write.path == "salons/s1") EXPECT_EQ(write.data, (Map{{"aiPromosEnabled", false}}));
        else EXPECT_EQ(write.data, (Map{{"isActive", false}}));
    }
    EXPECT_EQ(field("promotions/manual1", "isActive"), Value(true));
    EXPECT_EQ(field("promotions/elsewhere", "isActive"), Value(true));
    EXPECT_EQ(get("salons/s1"), (Map{{"name", "Salon"}, {"aiPromosEnabled", false}}));
}

// Covers a switch too large for one commit. The batches succeed or fail one by one, so an
// interruption can leave some promotions switched. The flag shows whether the work was completed,
// and repeating the call picks up the rest.
TEST_F(PromotionsChargesTest, ABusySalonSwitchesInBatchesAndTheNextSwitchCompletesAnInterruptedOne) {
    constexpr int kGenerated = 1200;
    put("salons/s1", {{"name", "Salon"}, {"aiPromosEnabled", true}});
    // Three rounds of 400 make the 1200 promotions and keep each seeding batch below the 500
    // writes that the service's own batches reach.
    for (int start = 0; start < kGenerated; start += 400) {
        firestore::WriteBatch seeding = m_db.batch();
        for (int i = start; i < start + 400; ++i)
            seeding.set(m_db.doc(QStringLiteral("promotions/ai%1").arg(i, 4, 10, QLatin1Char('0'))),
                        {{"salonId", "s1"}, {"isAiGenerated", true}, {"isActive", true}});
        runTask(seeding.commit());
    }
    // The seeding went through m_db directly and not through put, so its commits were recorded and
    // have to be dropped here.
    m_backend->commits.clear();
    const auto activeCount = [this] {
        int active = 0;
        for (const auto& doc : runTask(m_db.collection("promotions").get()).docs())
            if (doc.get("isActive") == Value(true)) ++active;
        return active;
    };

    // The connection is lost at the second batch.
    int commitsSeen = 0;
    // The hook throws before the commit reaches the database, so the second batch changes nothing
    // while the first stays applied.
    m_backend->beforeCommit = [&commitsSeen](const std::vector<firestore::Write>&) {
        if (++commitsSeen == 2) throw async::CloudError("unavailable", "connection lost");
    };
    EXPECT_THROW(runTask(m_service.setAiPromotionsActive("s1", false)), async::CloudError);
    EXPECT_EQ(field("salons/s1", "aiPromosEnabled"), Value(true)) << "the switch still shows on";
    // The first batch switched 500 promotions and the second none, which leaves 700 active.
    EXPECT_EQ(activeCount(), kGenerated - 500);

    // The hook refers to a local counter and would go on counting, so it is removed before the
    // retry.
    m_backend->beforeCommit = nullptr;
    m_backend->commits.clear();
    runTask(m_service.setAiPromotionsActive("s1", false));
    EXPECT_EQ(activeCount(), 0);
    EXPECT_EQ(field("salons/s1", "aiPromosEnabled"), Value(false));
    ASSERT_EQ(m_backend->commits.size(), 2u);
    EXPECT_EQ(m_backend->commits.at(0).size(), 500u);
    // 700 promotions were left: 500 fill the first commit, and the other 200 plus the flag make
    // 201.
    EXPECT_EQ(m_backend->commits.at(1).size(), size_t(kGenerated - 500 - 500 + 1)) << "only what was left, and the flag";
    EXPECT_EQ(m_backend->commits.back().back().path, "salons/s1");
}

// With nothing to switch, the flag must still be written; otherwise a salon without generated
// promotions could never turn the setting on.
TEST_F(PromotionsChargesTest, SwitchingWithoutGeneratedPromotionsWritesTheFlagAlone) {
    put("promotions/manual", {{"salonId", "s1"}, {"isAiGenerated", false}});
    put("salons/s1", {{"aiPromosEnabled", false}});
    runTask(m_service.setAiPromotionsActive("s1", true));
    EXPECT_EQ(m_backend->writtenPaths(), QStringList{"salons/s1"});
    EXPECT_EQ(field("salons/s1", "aiPromosEnabled"), Value(true));
}

// The promotion and the flag share one batch here, which is why nothing changes. A switch that
// needs several batches has no such guarantee, as the interrupted one above shows.
TEST_F(PromotionsChargesTest, AFailedSwitchLeavesTheFlagAndThePromotionsAsTheyWere) {
    put("promotions/ai1", {{"salonId", "s1"}, {"isAiGenerated", true}, {"isActive", true}});
    // Without its salon the batch fails as a whole: no promotion changes either.
    EXPECT_THROW(runTask(m_service.setAiPromotionsActive("s1", false)), async::CloudError);
    EXPECT_EQ(field("promotions/ai1", "isActive"), Value(true));
}

TEST_F(PromotionsChargesTest, TheReviewRewardReplacesTheStoredMapWhole) {
    put("salons/s1", {{"name", "Salon"},
                      {"googleReviewReward",
                       Map{{"enabled", true}, {"discountPercent", 10}, {"googleMapsUrl", "https://maps.example/x"}}}});

    // Leaves out googleMapsUrl on purpose: the new map is not merged into the old one, so a caller
    // must pass each key it wants to keep. The salon's other fields, such as its name, are
    // untouched.
    runTask(m_service.updateGoogleReviewReward("s1", {{"enabled", false}, {"discountPercent", 20}}));

    EXPECT_EQ(get("salons/s1"),
              (Map{{"name", "Salon"}, {"googleReviewReward", Map{{"enabled", false}, {"discountPercent", 20}}}}));
    // A salon that does not exist is an error; the reward does not create one.
    EXPECT_THROW(runTask(m_service.updateGoogleReviewReward("missing", {{"enabled", true}})), async::CloudError);
}

// --- Charges ---

TEST_F(PromotionsChargesTest, TheChargesOfAMonthAreExactlyThoseOfItsMonthYearAndSalon) {
    put("charges/rent", {{"salonId", "s1"}, {"month", 3}, {"year", 2025}, {"createdAt", utc(2025, 3, 1)}});
    put("charges/water", {{"salonId", "s1"}, {"month", 3}, {"year", 2025}, {"createdAt", utc(2025, 3, 9)}});
    put("charges/april", {{"salonId", "s1"}, {"month", 4}, {"year", 2025}, {"createdAt", utc(2025, 4, 1)}});
    put("charges/lastYear", {{"salonId", "s1"}, {"month", 3}, {"year", 2024}, {"createdAt", utc(2024, 3, 1)}});
    put("charges/otherSalon", {{"salonId", "s2"}, {"month", 3}, {"year", 2025}, {"createdAt", utc(2025, 3, 2)}});

    StreamProbe probe(m_service.getCharges("s1", 3, 2025));
    probe.waitFor(1);
    EXPECT_EQ(ids(probe.value()), (QStringList{"water", "rent"}));
}

TEST_F(PromotionsChargesTest, AChargeIsAddedToItsMonthAndDeleted) {
    // Opened before anything is added, so one probe follows the live list through its three
    // states: empty, holding the charge, and empty again after the deletion.
    StreamProbe probe(m_service.getCharges("s1", 3, 2025));
    probe.waitFor(1);
    EXPECT_TRUE(probe.value().isEmpty());

    ChargeModel::Fields fields;
    fields.salonId = "s1";
    fields.label = "Loyer";
    fields.category = "Fixe";
    fields.amount = 300.0;
    fields.month = 3;
    fields.year = 2025;
    fields.createdAt = QDateTime(QDate(2025, 3, 2), QTime(8, 0), Qt::UTC);
    const ChargeModel charge(fields);

    runTask(m_service.addCharge(charge));
    probe.waitFor(2);
    ASSERT_EQ(probe.value().size(), 1);
    // A copy, because its id is still needed once the list in the probe has moved on.
    const ChargeModel stored = probe.value().front();
    EXPECT_EQ(get("charges/" + stored.id()), charge.toMap());

    runTask(m_service.deleteCharge(stored.id()));
    probe.waitFor(3);
    EXPECT_TRUE(probe.value().isEmpty());
}

}  // namespace
