/*
 * Checks the typed settings that are read from a salon's stored configuration maps and merged back
 * into them. Reading never fails in these cases: a missing or unusable value gives the default.
 * writtenOver takes the map that was read and returns a copy with the settings applied, leaving
 * unknown keys and unchanged values as they were stored. The last two tests cover the helpers for
 * text a user types, a review link and a discount, which follow stricter rules than reading does.
 */
#include "app/core/models/promotion_settings.h"
#include "app/core/models/salon_model.h"

#include "support/value_printer.h"

#include <gtest/gtest.h>
#include <limits>

using firestore::Map;
using firestore::Value;

namespace {

// The defaults exist twice, as maps in SalonModel and as the initial values of the settings types.
// This test ties them together, so a default changed on one side must be changed on the other.
TEST(PromotionSettings, TheDefaultMapsReadAsTheDefaults) {
    EXPECT_EQ(LoyaltySettings::read(SalonModel::defaultLoyaltyConfig()), LoyaltySettings{});
    EXPECT_EQ(AiPromoSettings::read(SalonModel::defaultAiPromoConfig()), AiPromoSettings{});
    EXPECT_EQ(ReviewRewardSettings::read(SalonModel::defaultGoogleReviewReward()), ReviewRewardSettings{});
    // An empty stored map (a salon that stored one without keys) reads the same.
    EXPECT_EQ(LoyaltySettings::read({}), LoyaltySettings{});
    EXPECT_EQ(AiPromoSettings::read({}), AiPromoSettings{});
    EXPECT_EQ(ReviewRewardSettings::read({}), ReviewRewardSettings{});
}

// Stored numbers are cut, not rounded or limited to a percentage: 7.9 gives 7, -2.5 gives -2
// (rounding down would give -3) and 250 stays 250. 1e12 doesn't fit an int and stops at its
// maximum. Null, text and booleans fall back to the default of 5.
TEST(PromotionSettings, NumbersAreCutTowardZeroAndOtherValuesGiveTheDefault) {
    const struct {
        Value stored;
        int read;
    } cases[] = {
        {Value(12), 12},   {Value(7.9), 7},        {Value(-2.5), -2},     {Value(250), 250},
        {Value(nullptr), 5}, {Value("12"), 5},      {Value(true), 5},      {Value(1e12), std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoyaltySettings::read({{"cashbackPercent", c.stored}}).cashbackPercent, c.read)
            << testing::PrintToString(c.stored);
    }
}

// Each flag falls back to its own default for anything but a boolean. The text "false" and the
// number 0 therefore leave birthdayEnabled on, and "true" and 1 leave the other two flags off.
TEST(PromotionSettings, FlagsAreOnOrOffOnlyWhenStoredAsBooleans) {
    const struct {
        std::optional<Value> stored;
        bool onlyWhenTrue;  // pointsNeverExpire, enabled
        bool unlessFalse;   // birthdayEnabled
    } cases[] = {
        {std::nullopt, false, true}, {Value(true), true, true},   {Value(false), false, false},
        {Value(nullptr), false, true}, {Value("true"), false, true}, {Value(1), false, true},
        {Value("false"), false, true}, {Value(0), false, true},
    };
    for (const auto& c : cases) {
        Map loyalty, ai, review;
        // With no value the maps stay empty, which tests an absent key separately from one stored
        // as null.
        if (c.stored) {
            loyalty["pointsNeverExpire"] = *c.stored;
            ai["birthdayEnabled"] = *c.stored;
            review["enabled"] = *c.stored;
        }
        const std::string label = c.stored ? testing::PrintToString(*c.stored) : "absent";
        EXPECT_EQ(LoyaltySettings::read(loyalty).pointsNeverExpire, c.onlyWhenTrue) << label;
        EXPECT_EQ(ReviewRewardSettings::read(review).enabled, c.onlyWhenTrue) << label;
        EXPECT_EQ(AiPromoSettings::read(ai).birthdayEnabled, c.unlessFalse) << label;
    }
}

TEST(PromotionSettings, WritingKeepsOtherKeysAndWritesIntegers) {
    // The real 30.0 is read as 30. As the setting still equals that reading, writing leaves the
    // stored 30.0 alone instead of turning it into an integer.
    const Map stored{{"cashbackPercent", 5}, {"expirationDays", 30.0}, {"tier", "gold"}};
    LoyaltySettings settings = LoyaltySettings::read(stored);
    settings.cashbackPercent = 8;
    settings.pointsNeverExpire = true;
    EXPECT_EQ(settings.writtenOver(stored), (Map{{"cashbackPercent", 8},
                                                 {"expirationDays", 30.0},  // unchanged: left as stored
                                                 {"pointsNeverExpire", true},
                                                 {"tier", "gold"}}));

    // 35 differs from the stored 30, so this time the key is rewritten, and as an integer although
    // a real was there before.
    settings.expirationDays = 35;
    EXPECT_EQ(settings.writtenOver(stored).at("expirationDays"), Value(35));
    EXPECT_TRUE(settings.writtenOver(stored).at("expirationDays").isInteger());
}

// Saving without edits must give back an equal map. The keys "x" and "note" belong to no setting
// and have to survive the merge too.
TEST(PromotionSettings, SavingWhatWasReadChangesNothingThatIsStored) {
    const Map loyalty{{"cashbackPercent", 25}, {"expirationDays", 30}, {"pointsNeverExpire", false}, {"x", 1}};
    EXPECT_EQ(LoyaltySettings::read(loyalty).writtenOver(loyalty), loyalty);
    const Map ai = SalonModel::defaultAiPromoConfig();
    EXPECT_EQ(AiPromoSettings::read(ai).writtenOver(ai), ai);
    const Map review{{"enabled", true}, {"discountPercent", 15}, {"googleMapsUrl", "https://g.page/r/x"}, {"note", "v2"}};
    EXPECT_EQ(ReviewRewardSettings::read(review).writtenOver(review), review);
}

TEST(PromotionSettings, KeysMissingFromAPartialMapAreWrittenWithTheirValues) {
    // A stored map holding only winBackWeeks: saving writes the six other keys as read (defaults).
    const Map stored{{"winBackWeeks", 4}};
    EXPECT_EQ(AiPromoSettings::read(stored).writtenOver(stored), (Map{{"topClientPercent", 30},
                                                                      {"winBackPercent", 20},
                                                                      {"winBackWeeks", 4},
                                                                      {"loyalPercent", 15},
                                                                      {"loyalMinVisits", 10},
                                                                      {"birthdayEnabled", true},
                                                                      {"birthdayPercent", 20}}));
    // A value of another type is replaced by what the dialog shows.
    const Map odd{{"discountPercent", "ten"}, {"enabled", "yes"}};
    // "ten" and "yes" were read as 10 and false, and those readings replace the stored texts. The
    // missing link key is added with its default.
    EXPECT_EQ(ReviewRewardSettings::read(odd).writtenOver(odd),
              (Map{{"discountPercent", 10}, {"enabled", false}, {"googleMapsUrl", ""}}));
}

TEST(PromotionSettings, OnlyHttpsAddressesAreReviewLinks) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"https://maps.app.goo.gl/AbC123", true},
        {"  https://g.page/r/salon/review  ", true},
        {"HTTPS://maps.google.com/?cid=1", true},
        {"http://maps.app.goo.gl/AbC123", false},
        {"maps.app.goo.gl/AbC123", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://maps.app.goo.gl/a b", false},
        {"", false},
        {"ftp://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ReviewRewardSettings::isHttpsLink(c.text), c.accepted) << c.text;
}

// Whole numbers are limited to 1 to 100: 0 and -3 become 1, 250 becomes 100. Decimals and words
// give no value at all, unlike stored numbers, where 12.5 would be cut to 12.
TEST(PromotionSettings, TheTypedDiscountIsAWholeNumberBroughtIntoRange) {
    const struct {
        const char* text;
        std::optional<int> discount;
    } cases[] = {
        {"15", 15}, {" 15 ", 15}, {"0", 1}, {"-3", 1}, {"250", 100}, {"100", 100},
        {"12.5", std::nullopt}, {"12,5", std::nullopt}, {"", std::nullopt}, {"dix", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReviewRewardSettings::discountFromText(c.text), c.discount) << c.text;
}

}  // namespace
