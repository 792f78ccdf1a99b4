/*
 * Checks how a salon record is read from its stored map, what defaults it takes and what it writes
 * back. The tests start from a map holding just createdAt or from one with all keys set, change
 * single keys and pass the result to fromFirestore. Absent and null values take defaults, while
 * values of a wrong type are refused with an error naming the key, apart from the time zone and
 * the social link values, which are tolerated. Writing covers fewer keys than reading, so the
 * round trip has to restore the rest by hand.
 */
#include "app/core/models/salon_model.h"

#include "model_test_support.h"
#include "support/device_zone.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace model_test;

namespace {

// Nine significant digits of nanoseconds: a QDateTime would keep just the 123 milliseconds, so an
// exact match after writing shows that the stored instant itself was kept.
const firestore::Timestamp kCreated = stamp(2024, 6, 1, 9, 15, 123'456'789);

// createdAt is the one key a salon can't do without, which makes this the smallest map that
// fromFirestore accepts.
Map minimal() { return {{"createdAt", kCreated}}; }

// Sets all 28 keys that these tests know. Longitude is deliberately an integer, to be read as a
// real, and the nested "note" and "unknownKey" entries must be carried through reading and writing
// untouched.
Map full() {
    return {
        {"ownerId", "uid-1"},
        {"name", "Salon Nour"},
        {"address", "12 rue des Fleurs"},
        {"city", "Rabat"},
        {"description", "Coiffure et soins"},
        {"category", "Beauté"},
        {"rating", 4.5},
        {"reviewCount", 12},
        {"images", Array{"a.jpg", "b.jpg"}},
        {"logoUrl", "logo.png"},
        {"workingHours", Map{{"lundi", Map{{"isOpen", true}, {"open", "09:00"}, {"close", "18:00"}}},
                             {"note", "carried along"}}},
        {"closedDates", Array{"2025-03-07"}},
        {"services", Array{Map{{"name", "Coupe"},
                               {"price", 150.0},
                               {"duration", 45},
                               {"category", "Coiffure"},
                               {"memberPriority", Array{"Amina", "Sara"}},
                               {"unknownKey", "kept"}}}},
        {"serviceCategories", Array{"Coiffure"}},
        {"servicePacks", Array{Map{{"name", "Pack"}, {"services", Array{"Coupe"}}, {"price", 100.0}}}},
        {"dismissedSetupTasks", Array{"firstPack"}},
        {"latitude", 34.02},
        {"longitude", -6},
        {"createdAt", kCreated},
        {"socialLinks", Map{{"instagram", "@nour"}}},
        {"rewardPointsEnabled", false},
        {"loyaltyConfig", Map{{"cashbackPercent", 7}}},
        {"aiPromosEnabled", true},
        {"aiPromoConfig", Map{{"winBackWeeks", 4}}},
        {"googleReviewReward", Map{{"enabled", true}}},
        {"currency", "EUR"},
        {"salonType", "mixte"},
        {"timezone", "Europe/Paris"},
    };
}

TEST(SalonModel, ADocumentWithOnlyCreatedAtTakesEveryDefault) {
    const SalonModel s = SalonModel::fromFirestore("s1", minimal());
    EXPECT_EQ(s.id(), QStringLiteral("s1"));
    for (const QString& t : {s.ownerId(), s.name(), s.address(), s.city(), s.description(), s.category()})
        EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(s.rating(), 0.0);
    EXPECT_EQ(s.reviewCount(), 0);
    EXPECT_TRUE(s.images().isEmpty() && s.closedDates().isEmpty() && s.services().isEmpty() &&
                s.serviceCategories().isEmpty() && s.servicePacks().isEmpty() &&
                s.dismissedSetupTasks().isEmpty() && s.workingHours().empty() && s.socialLinks().isEmpty());
    // These three have no default value: they stay empty optionals, so an unset position can be
    // told from latitude 0.
    EXPECT_FALSE(s.logoUrl() || s.latitude() || s.longitude());
    EXPECT_TRUE(s.rewardPointsEnabled());
    EXPECT_FALSE(s.aiPromosEnabled());
    EXPECT_EQ(s.loyaltyConfig(), (Map{{"cashbackPercent", 5}, {"expirationDays", 30}, {"pointsNeverExpire", false}}));
    EXPECT_EQ(s.aiPromoConfig(),
              (Map{{"topClientPercent", 30}, {"winBackPercent", 20}, {"winBackWeeks", 3}, {"loyalPercent", 15},
                   {"loyalMinVisits", 10}, {"birthdayEnabled", true}, {"birthdayPercent", 20}}));
    EXPECT_EQ(s.googleReviewReward(), (Map{{"enabled", false}, {"discountPercent", 10}, {"googleMapsUrl", ""}}));
    EXPECT_EQ(s.currency(), QStringLiteral("MAD"));
    EXPECT_EQ(s.salonType(), QStringLiteral("femme"));
    EXPECT_EQ(s.timezone(), QStringLiteral("Africa/Casablanca"));
}

TEST(SalonModel, NullsTakeTheDefaultsToo) {
    Map doc = minimal();
    // createdAt is not in this list because null is refused there. Comparing whole records also
    // shows that a null leaves no trace that would set it apart from an absent key.
    for (const char* key : {"name", "rating", "reviewCount", "images", "logoUrl", "latitude", "socialLinks",
                            "rewardPointsEnabled", "loyaltyConfig", "currency", "salonType", "timezone"})
        doc[key] = nullptr;
    EXPECT_EQ(SalonModel::fromFirestore("s1", doc), SalonModel::fromFirestore("s1", minimal()));
}

TEST(SalonModel, ReadsEveryStoredField) {
    const SalonModel s = SalonModel::fromFirestore("s1", full());
    EXPECT_EQ(s.ownerId(), QStringLiteral("uid-1"));
    EXPECT_EQ(s.rating(), 4.5);
    EXPECT_EQ(s.reviewCount(), 12);
    EXPECT_EQ(s.images(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(s.logoUrl(), QStringLiteral("logo.png"));
    // Services are kept as maps, so nested lists such as this one can be read back just as they
    // were stored.
    EXPECT_EQ(s.services().at(0).at("memberPriority"), Value(Array{"Amina", "Sara"}));
    EXPECT_EQ(s.servicePacks().size(), 1);
    EXPECT_EQ(s.dismissedSetupTasks(), QStringList{"firstPack"});
    EXPECT_EQ(s.latitude(), 34.02);
    EXPECT_EQ(s.longitude(), -6.0);  // a stored integer, as a real
    EXPECT_EQ(s.socialLinks().value("instagram"), QStringLiteral("@nour"));
    EXPECT_FALSE(s.rewardPointsEnabled());
    EXPECT_TRUE(s.aiPromosEnabled());
    // A stored map replaces the default whole: no default key is added to it.
    EXPECT_EQ(s.loyaltyConfig(), (Map{{"cashbackPercent", 7}}));
    // The six other settings stay absent here. Their defaults are supplied later, when
    // AiPromoSettings::read is given this partial map.
    EXPECT_EQ(s.aiPromoConfig(), (Map{{"winBackWeeks", 4}}));
    EXPECT_EQ(s.currency(), QStringLiteral("EUR"));
    EXPECT_EQ(s.salonType(), QStringLiteral("mixte"));
    EXPECT_EQ(s.timezone(), QStringLiteral("Europe/Paris"));
}

// Rating is a real and takes the integer 4 as 4.0. reviewCount is an integer and refuses 12.0,
// even though nothing would be lost by converting it.
TEST(SalonModel, NumbersFollowTheirReadingRule) {
    EXPECT_EQ(SalonModel::fromFirestore("s", with(minimal(), "rating", 4)).rating(), 4.0);
    EXPECT_EQ(SalonModel::fromFirestore("s", with(minimal(), "reviewCount", 12)).reviewCount(), 12);
    expectRejected([] { SalonModel::fromFirestore("s", with(minimal(), "reviewCount", 12.0)); }, "reviewCount");
}

TEST(SalonModel, RejectsAPresentValueOfAnotherType) {
    // An element of a wrong type is reported under the key of its list, as with the 2 in "images".
    // In the last case the cast comes before the shift, as shifting a 32-bit int by 40 is
    // undefined; the result, 1099511627776, is too large for reviewCount.
    const BadValue cases[] = {
        {"createdAt", Value()},  // required: null is not enough
        {"createdAt", "2024-06-01"},
        {"name", 1},
        {"rating", "4.5"},
        {"reviewCount", 3.0},
        {"latitude", "34"},
        {"longitude", true},
        {"images", "a.jpg"},
        {"images", Array{"a.jpg", 2}},
        {"closedDates", Map{}},
        {"services", Array{"Coupe"}},
        {"servicePacks", Map{}},
        {"workingHours", Array{}},
        {"loyaltyConfig", "none"},
        {"socialLinks", Array{}},
        {"rewardPointsEnabled", "yes"},
        {"currency", 504},
        {"logoUrl", Array{}},
        {"reviewCount", int64_t(1) << 40},  // beyond the record's integer
    };
    for (const BadValue& c : cases) {
        // Starts from the full map, so the replaced key is the one thing that can cause the error.
        expectRejected([&] { SalonModel::fromFirestore("s", with(full(), c.key, c.value)); }, c.key);
    }
    // with() can replace or add a key but not remove one, so the absent createdAt needs its own
    // step beside the null case above.
    Map noCreatedAt = full();
    noCreatedAt.erase("createdAt");
    expectRejected([&] { SalonModel::fromFirestore("s", noCreatedAt); }, "createdAt");
}

// A wrong type or a blank text gives the default zone instead of an error. Spaces count only when
// deciding whether the text is blank: " Europe/Paris " is returned with its spaces, not trimmed.
TEST(SalonModel, TimezoneNeverFailsAndKeepsAUsableTextAsStored) {
    const struct {
        Value stored;
        const char* expected;
    } cases[] = {
        {"   ", "Africa/Casablanca"},
        {"", "Africa/Casablanca"},
        {1, "Africa/Casablanca"},
        {Array{"Europe/Paris"}, "Africa/Casablanca"},
        {" Europe/Paris ", " Europe/Paris "},
        {"America/New_York", "America/New_York"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SalonModel::fromFirestore("s", with(minimal(), "timezone", c.stored)).timezone(),
                  QString::fromLatin1(c.expected));
    }
}

// Link values are converted, not refused: null becomes an empty text and 4.0 keeps its decimal as
// "4.0", while the integer 42 becomes "42". The container itself must still be a map, as the
// rejection test shows with an array.
TEST(SalonModel, SocialLinksAreTurnedIntoTexts) {
    const Map links{{"instagram", nullptr}, {"site", 42}, {"rate", 4.0}, {"ok", true}, {"x", "https://x"}};
    const SalonModel s = SalonModel::fromFirestore("s", with(minimal(), "socialLinks", links));
    const QMap<QString, QString> expected{
        {"instagram", ""}, {"site", "42"}, {"rate", "4.0"}, {"ok", "true"}, {"x", "https://x"}};
    EXPECT_EQ(s.socialLinks(), expected);
}

TEST(SalonModel, CreatedAtIsTheSameInstantInTheDevicesZone) {
    testing_support::ScopedDeviceZone zone("Europe/Paris");  // UTC+02:00 in June
    const SalonModel s = SalonModel::fromFirestore("s", minimal());
    EXPECT_EQ(s.createdAt().timeSpec(), Qt::LocalTime);
    // 09:15 UTC is 11:15 in Paris in summer. The clock reading moves by two hours while the
    // instant, compared in milliseconds below, stays the same.
    EXPECT_EQ(s.createdAt().time().hour(), 11);
    EXPECT_EQ(s.createdAt().toMSecsSinceEpoch(), kCreated.toMillis());
}

// Closed dates are matched as zero-padded text: 7 March is looked up as "2025-03-07", whatever the
// time of day. The entry "2025-3-8" is accepted on reading but never matches 8 March.
TEST(SalonModel, IsClosedOnDateMatchesTheDatesOwnFields) {
    Map doc = with(minimal(), "closedDates", Array{"2025-03-07", "2025-3-8"});
    const SalonModel s = SalonModel::fromFirestore("s", doc);
    EXPECT_TRUE(s.isClosedOnDate(QDateTime(QDate(2025, 3, 7), QTime(23, 59), Qt::UTC)));
    EXPECT_FALSE(s.isClosedOnDate(QDateTime(QDate(2025, 3, 8), QTime(10, 0), Qt::UTC)));  // stored 2025-3-8
    // A UTC date-time uses its UTC fields, whatever the device's zone.
    testing_support::ScopedDeviceZone zone("Asia/Tokyo");
    EXPECT_TRUE(s.isClosedOnDate(QDateTime(QDate(2025, 3, 7), QTime(22, 0), Qt::UTC)));
    // 22:00 UTC on 7 March is 07:00 on 8 March in Tokyo. Once converted, the date-time carries the
    // next day's fields, so the same instant no longer counts as closed.
    EXPECT_FALSE(s.isClosedOnDate(QDateTime(QDate(2025, 3, 7), QTime(22, 0), Qt::UTC).toLocalTime()));
}

TEST(SalonModel, ToMapWritesTheOwnedKeysAndReadsBackTheSameRecord) {
    const SalonModel s = SalonModel::fromFirestore("s1", full());
    const Map out = s.toMap();
    Map expected = full();
    // toMap leaves these three keys out, so saving a salon through it does not carry changes to
    // its packs, dismissed tasks or currency.
    for (const char* notWritten : {"servicePacks", "dismissedSetupTasks", "currency"}) expected.erase(notWritten);
    expected["longitude"] = -6.0;  // written as a real
    EXPECT_EQ(out, expected);       // createdAt to the nanosecond, no id
    const SalonModel back = SalonModel::fromFirestore("s1", out);
    // Read back from the written map, the record has no packs or dismissed tasks and its currency
    // is the default MAD instead of EUR. Copying these three fields from the original leaves the
    // comparison to judge the keys that were written.
    SalonModel::Fields f = back.fields();
    f.servicePacks = s.servicePacks();
    f.dismissedSetupTasks = s.dismissedSetupTasks();
    f.currency = s.currency();
    EXPECT_EQ(SalonModel(f), s);
}

// A missing logo or position is written as an explicit null, whereas PromotionModel leaves its
// empty optional fields out of the map.
TEST(SalonModel, ToMapWritesAbsentLogoAndPositionAsNull) {
    const Map out = SalonModel::fromFirestore("s", minimal()).toMap();
    EXPECT_EQ(out.at("latitude"), Value());
    EXPECT_EQ(out.at("longitude"), Value());
    EXPECT_EQ(out.at("logoUrl"), Value());
    EXPECT_EQ(out.at("rating"), Value(0.0));
    EXPECT_EQ(out.at("reviewCount"), Value(0));
    // The 28 keys of the full map less the three that toMap skips. A key added to toMap or dropped
    // from it changes this count.
    EXPECT_EQ(out.size(), 25u);
}

// No stored timestamp exists for a record built from Fields, so the written one must come from the
// QDateTime, down to its 6 milliseconds. Fields left unset take the same zone and loyalty defaults
// as a record read from storage.
TEST(SalonModel, ARecordBuiltInCodeWritesItsCreatedAt) {
    const QDateTime created(QDate(2025, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    const SalonModel s(SalonModel::Fields{.id = "new", .name = "Nour", .createdAt = created});
    EXPECT_EQ(s.toMap().at("createdAt"), Value(firestore::Timestamp::fromDateTime(created)));
    EXPECT_EQ(s.timezone(), QStringLiteral("Africa/Casablanca"));
    EXPECT_EQ(s.loyaltyConfig(), SalonModel::defaultLoyaltyConfig());
}

}  // namespace
