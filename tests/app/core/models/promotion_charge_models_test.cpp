/*
 * Checks how promotions and charges are read from stored maps, filled with defaults and written
 * back. Each test builds a model with fromFirestore or from Fields, then compares its getters, or
 * the map from toMap, with expected values. Defaults and expiry depend on the current time, so the
 * fixture puts a fake clock in place that the tests can set or advance. The rejection tests start
 * from a valid map and spoil one key at a time, so the error can be tied to that key.
 */
#include "app/core/models/charge_model.h"
#include "app/core/models/promotion_model.h"

#include "model_test_support.h"
#include "platform/async/fake_clock.h"
#include "support/device_zone.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace model_test;

namespace {

// The 999 nanoseconds are finer than the milliseconds a QDateTime holds, so a round trip that went
// through QDateTime alone would lose them.
const firestore::Timestamp kCreated = stamp(2025, 4, 1, 8, 30, 999);

class PromotionAndCharge : public testing::Test {
protected:
    // Declared before m_scoped, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the clock outlives its scope.
    async::FakeClock m_clock{QDateTime(QDate(2025, 6, 15), QTime(12, 0), Qt::UTC)};
    async::ScopedClock m_scoped{m_clock};
};

// Holds a value for each of the 18 keys. The type and both flags are the opposite of their
// defaults, so a key that was skipped on reading would show up as a difference.
Map promotion() {
    return {
        {"salonId", "salon-1"},
        {"title", "Été"},
        {"description", "-20 % le mardi"},
        {"type", "conditional"},
        {"discountPercent", 20.0},
        {"promoCode", "ETE25"},
        {"applicableServiceNames", Array{"Coupe"}},
        {"expiresAt", stamp(2025, 9, 1, 0, 0)},
        {"isActive", false},
        {"createdAt", kCreated},
        {"isAiGenerated", true},
        {"aiReason", "Win back"},
        {"targetedClientId", "c1"},
        {"targetedClientName", "Sara"},
        {"minAmount", 200.0},
        {"validDays", Array{"Mardi"}},
        {"validHoursStart", "09:00"},
        {"validHoursEnd", "12:00"},
    };
}

TEST_F(PromotionAndCharge, APromotionWithOnlyATitle) {
    const PromotionModel p = PromotionModel::fromFirestore("p1", {{"title", "Bienvenue"}});
    EXPECT_EQ(p.type(), QStringLiteral("percent"));
    EXPECT_TRUE(p.isActive());
    EXPECT_FALSE(p.isAiGenerated());
    EXPECT_FALSE(p.discountPercent() || p.expiresAt() || p.applicableServiceNames() || p.validDays());
    EXPECT_FALSE(p.isExpired());
    EXPECT_EQ(p.createdAt(), m_clock.now());
    // The optional fields must be left out of the written map, not stored as null: the comparison
    // covers the whole map, so one extra key fails it.
    const Map expected{{"salonId", ""},  {"title", "Bienvenue"},
                       {"description", ""}, {"type", "percent"},
                       {"isActive", true},  {"createdAt", firestore::Timestamp::fromDateTime(m_clock.now())},
                       {"isAiGenerated", false}};
    EXPECT_EQ(p.toMap(), expected);
}

TEST_F(PromotionAndCharge, PromotionRoundTripsEveryKey) {
    const PromotionModel p = PromotionModel::fromFirestore("p1", promotion());
    EXPECT_EQ(p.toMap(), promotion());
    EXPECT_EQ(PromotionModel::fromFirestore("p1", p.toMap()), p);
    // A stored integer is accepted for a real field: 15 reads as 15.0.
    EXPECT_EQ(PromotionModel::fromFirestore("p", with(promotion(), "discountPercent", 15)).discountPercent(), 15.0);
}

TEST_F(PromotionAndCharge, AnEmptyServiceListStaysDistinctFromNone) {
    const PromotionModel empty = PromotionModel::fromFirestore("p", {{"applicableServiceNames", Array{}}});
    // ASSERT rather than EXPECT, because the next line dereferences the optional and must not run
    // when it is empty.
    ASSERT_TRUE(empty.applicableServiceNames());
    EXPECT_TRUE(empty.applicableServiceNames()->isEmpty());
    EXPECT_EQ(empty.toMap().at("applicableServiceNames"), Value(Array{}));
    EXPECT_FALSE(PromotionModel::fromFirestore("p", {}).toMap().contains("applicableServiceNames"));
}

TEST_F(PromotionAndCharge, IsExpiredComparesWithTheClockAtEachCall) {
    const QDateTime now = m_clock.now();
    const PromotionModel past(PromotionModel::Fields{.expiresAt = now.addSecs(-1)});
    const PromotionModel ahead(PromotionModel::Fields{.expiresAt = now.addSecs(1)});
    EXPECT_TRUE(past.isExpired());
    EXPECT_FALSE(ahead.isExpired());
    // Moves the clock from one second before the expiry of "ahead" to one second after it. The
    // same object must change its answer, so the result can't be computed once and kept.
    m_clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(ahead.isExpired());
}

TEST_F(PromotionAndCharge, PromotionRejectsValuesOfAnotherType) {
    // No conversion is attempted: numeric text is not a number, 0 is not false and true is not an
    // amount. Lists are checked down to their elements, so Array{1} fails under "validDays".
    const BadValue cases[] = {{"discountPercent", "15"}, {"isAiGenerated", "true"},   {"validDays", Array{1}},
                              {"expiresAt", "2025-09-01"}, {"applicableServiceNames", "Coupe"},
                              {"minAmount", true},       {"promoCode", 25},           {"isActive", 0}};
    for (const BadValue& c : cases) {
        expectRejected([&] { PromotionModel::fromFirestore("p", with(promotion(), c.key, c.value)); }, c.key);
    }
}

TEST_F(PromotionAndCharge, AChargeWithoutMonthAndYearIsJanuaryOfTheDevicesYear) {
    testing_support::ScopedDeviceZone zone("Pacific/Kiritimati");  // UTC+14: already 2026 locally
    // Noon UTC plus 14 hours is 02:00 on 1 January 2026 in this zone. A default year taken from
    // the UTC date would be 2025.
    m_clock.setNow(QDateTime(QDate(2025, 12, 31), QTime(12, 0), Qt::UTC));
    const ChargeModel c = ChargeModel::fromFirestore("c1", {});
    EXPECT_EQ(c.month(), 1);
    EXPECT_EQ(c.year(), 2026);
    EXPECT_EQ(c.category(), QStringLiteral("Variable"));
    EXPECT_EQ(c.type(), QStringLiteral("Autre"));
    EXPECT_EQ(c.amount(), 0.0);
    EXPECT_EQ(c.createdAt(), m_clock.now());
}

TEST_F(PromotionAndCharge, ChargeRoundTripsItsEightKeysWithARealAmount) {
    const Map stored{{"salonId", "salon-1"}, {"label", "Loyer"}, {"category", "Fixe"}, {"type", "Loyer"},
                     {"amount", 300},        {"month", 5},        {"year", 2025},       {"createdAt", kCreated}};
    const ChargeModel c = ChargeModel::fromFirestore("c1", stored);
    EXPECT_EQ(c.amount(), 300.0);
    Map expected = stored;
    expected["amount"] = 300.0;
    EXPECT_EQ(c.toMap(), expected);
    // Month and year must be stored as integers, so even the whole number 5.0 is refused, while
    // amount takes the integer 300 above and turns it into a real.
    for (const BadValue& bad : {BadValue{"month", 5.0}, BadValue{"year", 2025.0}, BadValue{"amount", "300"},
                                BadValue{"label", false}}) {
        expectRejected([&] { ChargeModel::fromFirestore("c", with(stored, bad.key, bad.value)); }, bad.key);
    }
}

}  // namespace
