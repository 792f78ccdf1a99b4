/*
 * Checks how a team member document becomes a TeamMemberModel and how toMap() turns it back.
 * full() is the reference document: tests read it as it is, replace one key with a bad value or
 * erase keys, then compare getters, maps or whole models. The id travels beside the map as an
 * argument and does not appear in the output.
 */
#include "app/core/models/team_member_model.h"

#include "model_test_support.h"
#include "platform/async/fake_clock.h"
#include "support/device_zone.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace model_test;

namespace {

// The 42 nanoseconds are below what QDateTime can hold, so they reveal a map written from the
// displayed time alone.
const firestore::Timestamp kCreated = stamp(2025, 1, 10, 8, 0, 42);

// Role and isActive differ from the defaults member and true, so a key that is not read cannot
// pass unnoticed.
Map full() {
    return {
        {"salonId", "salon-1"},
        {"name", "Amina"},
        {"role", "gerant"},
        {"pinHash", "03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4"},
        {"phone", "+212600000000"},
        {"isActive", false},
        {"createdAt", kCreated},
        {"unavailableDates", Array{"2025-03-07"}},
        {"unavailableSlots", Map{{"2025-03-08", Array{"09:00", "09:30"}}}},
        {"assignedServiceNames", Array{"Coupe", "Brushing"}},
        {"photoUrl", "amina.jpg"},
    };
}

TEST(TeamMemberModel, AnEmptyDocumentTakesTheDefaults) {
    // The clock has to exist before the scope that installs it and outlive it, which this order of
    // locals ensures.
    async::FakeClock clock(QDateTime(QDate(2025, 2, 3), QTime(10, 0), Qt::UTC));
    async::ScopedClock scoped(clock);
    const TeamMemberModel t = TeamMemberModel::fromFirestore("m1", {});
    EXPECT_EQ(t.id(), QStringLiteral("m1"));
    EXPECT_TRUE(t.name().isEmpty() && t.pinHash().isEmpty() && t.salonId().isEmpty());
    EXPECT_EQ(t.role(), QStringLiteral("member"));
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.createdAt(), clock.now());  // the moment of conversion
    // The fake clock runs in UTC but the model gives local time; the check above still holds
    // because QDateTime compares instants, not zones.
    EXPECT_EQ(t.createdAt().timeSpec(), Qt::LocalTime);
    EXPECT_TRUE(t.unavailableDates().isEmpty() && t.unavailableSlots().isEmpty() &&
                t.assignedServiceNames().isEmpty());
    EXPECT_FALSE(t.phone() || t.photoUrl());
    // Null is the same as absent, unavailableSlots included.
    const Map nulls{{"name", nullptr}, {"isActive", nullptr}, {"unavailableSlots", nullptr}, {"phone", nullptr}};
    // Whole models can be compared because the clock stands still, giving both the same default
    // createdAt.
    EXPECT_EQ(TeamMemberModel::fromFirestore("m1", nulls), t);
}

TEST(TeamMemberModel, ReadsEveryStoredField) {
    const TeamMemberModel t = TeamMemberModel::fromFirestore("m1", full());
    EXPECT_EQ(t.role(), QStringLiteral("gerant"));
    EXPECT_EQ(t.phone(), QStringLiteral("+212600000000"));
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(t.unavailableSlots().value("2025-03-08"), (QStringList{"09:00", "09:30"}));
    EXPECT_EQ(t.assignedServiceNames(), (QStringList{"Coupe", "Brushing"}));
    EXPECT_EQ(t.photoUrl(), QStringLiteral("amina.jpg"));
}

TEST(TeamMemberModel, RejectsValuesOfAnotherType) {
    // A null unavailableSlots counts as absent, but a null under one of its days is an error. A
    // phone stored as a number is refused, not turned into text.
    const BadValue cases[] = {
        {"name", 3},
        {"isActive", "true"},
        {"createdAt", "2025-01-10"},
        {"unavailableDates", "2025-03-07"},
        {"assignedServiceNames", Array{"Coupe", Map{}}},
        {"unavailableSlots", Array{}},
        {"unavailableSlots", Map{{"2025-03-08", nullptr}}},  // a null day cannot be read
        {"unavailableSlots", Map{{"2025-03-08", "09:00"}}},
        {"unavailableSlots", Map{{"2025-03-08", Array{9}}}},
        {"phone", 212600000000LL},
        {"photoUrl", true},
    };
    for (const BadValue& c : cases) {
        // For a bad entry inside unavailableSlots the error is expected to name the outer key, not
        // the day.
        expectRejected([&] { TeamMemberModel::fromFirestore("m", with(full(), c.key, c.value)); }, c.key);
    }
}

TEST(TeamMemberModel, ToMapRoundTripsWithoutTheId) {
    const Map out = TeamMemberModel::fromFirestore("m1", full()).toMap();
    EXPECT_EQ(out, full());
    EXPECT_EQ(TeamMemberModel::fromFirestore("m1", out), TeamMemberModel::fromFirestore("m1", full()));
}

TEST(TeamMemberModel, ToMapWritesAnAbsentPhoneAsNullAndLeavesAnAbsentPhotoOut) {
    Map doc = full();
    doc.erase("phone");
    doc.erase("photoUrl");
    const Map out = TeamMemberModel::fromFirestore("m1", doc).toMap();
    // An assertion, not an expectation, so the test stops before at() looks up a missing key.
    ASSERT_TRUE(out.contains("phone"));
    EXPECT_EQ(out.at("phone"), Value());
    EXPECT_FALSE(out.contains("photoUrl"));
    EXPECT_FALSE(out.contains("id"));
}

TEST(TeamMemberModel, CreatedAtIsTheSameInstantInTheDevicesZone) {
    testing_support::ScopedDeviceZone zone("America/Bogota");  // UTC-05:00
    const TeamMemberModel t = TeamMemberModel::fromFirestore("m1", full());
    // 08:00 UTC is 03:00 at UTC-05:00.
    EXPECT_EQ(t.createdAt().time().hour(), 3);
    // The nanoseconds come back although the getter's QDateTime cannot show them, so writing must
    // not rely on the displayed time alone.
    EXPECT_EQ(t.toMap().at("createdAt"), Value(kCreated));  // to the nanosecond
}

}  // namespace
