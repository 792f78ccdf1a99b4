/*
 * Checks that an appointment read from a Firestore map and written back keeps its values, with
 * absent keys defaulted and wrongly typed ones refused. Writing is split in two: toPublicMap()
 * leaves out contact details, token and payment, and toPrivateMap() carries the contact details
 * and token that were given. Times follow two rules: dateTime is read by its UTC fields as the
 * salon's wall clock, while createdAt is an instant shown in the device's zone. The time tests
 * therefore repeat under several device zones. The maps from minimal() and full() serve as input
 * and as the expected output.
 */
#include "app/core/models/appointment_model.h"

#include "model_test_support.h"
#include "support/device_zone.h"

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace model_test;

namespace {

const firestore::Timestamp kStart = stamp(2025, 3, 7, 14, 30);
// The last nanosecond is finer than the milliseconds a QDateTime holds. Writing back an equal
// stamp is thus possible only if the model keeps the stored timestamp itself instead of rebuilding
// it from a QDateTime.
const firestore::Timestamp kCreated = stamp(2025, 3, 1, 9, 0, 500'000'001);

// Just the two keys without which reading fails, so everything else in the model comes from
// defaults.
Map minimal() { return {{"dateTime", kStart}, {"createdAt", kCreated}}; }

// Holds exactly the keys toPublicMap() writes for a fully filled appointment, and none of the
// contact, token or payment ones. The round trip test compares against it, so a key added to the
// public map has to be added here as well.
Map full() {
    return {
        {"clientId", "client-1"},
        {"salonId", "salon-1"},
        {"salonName", "Salon Nour"},
        {"serviceName", "Coupe"},
        {"price", 150.0},
        {"dateTime", kStart},
        {"status", "completed"},
        {"createdAt", kCreated},
        {"durationMinutes", 45},
        {"assignedMemberId", "m1"},
        {"assignedMemberName", "Amina"},
        {"groupId", "g1"},
        {"selectedOptions", Array{"Long", "Shampoing"}},
        {"selectedDesignUrl", "d.jpg"},
        {"selectedDesignLabel", "Design"},
        {"selectedDesignThumbnail", "d-small.jpg"},
        {"selectedDesignIsVideo", true},
    };
}

TEST(AppointmentModel, AbsentKeysTakeTheirDefaults) {
    const AppointmentModel a = AppointmentModel::fromFirestore("a1", minimal());
    EXPECT_EQ(a.id(), QStringLiteral("a1"));
    EXPECT_TRUE(a.clientId().isEmpty() && a.salonId().isEmpty() && a.serviceName().isEmpty());
    EXPECT_EQ(a.price(), 0.0);
    EXPECT_EQ(a.status(), QStringLiteral("upcoming"));
    EXPECT_EQ(a.durationMinutes(), 30);
    // These stay unset instead of becoming an empty text, false or 0, so a detail not given can be
    // told from one given as empty.
    EXPECT_FALSE(a.clientName() || a.clientPhone() || a.assignedMemberId() || a.selectedOptions() ||
                 a.selectedDesignIsVideo() || a.managementToken() || a.paymentAmount());
}

// An integer widens to a real for price and paymentAmount, but not the other way round: the next
// test has durationMinutes refuse 45.0.
TEST(AppointmentModel, ReadsStoredValuesAndNumbersByTheirRule) {
    Map doc = full();
    doc["price"] = 150;  // an integer price reads as a real
    doc["clientName"] = "Sara";
    doc["managementToken"] = "tok";
    doc["paymentAmount"] = 50;
    doc["paymentStatus"] = "deposit_paid";
    const AppointmentModel a = AppointmentModel::fromFirestore("a1", doc);
    EXPECT_EQ(a.price(), 150.0);
    EXPECT_EQ(a.status(), QStringLiteral("completed"));
    EXPECT_EQ(a.durationMinutes(), 45);
    EXPECT_EQ(a.clientName(), QStringLiteral("Sara"));
    EXPECT_EQ(a.managementToken(), QStringLiteral("tok"));
    EXPECT_EQ(a.paymentAmount(), 50.0);
    EXPECT_EQ(a.paymentStatus(), QStringLiteral("deposit_paid"));
    EXPECT_EQ(a.selectedOptions(), (QStringList{"Long", "Shampoing"}));
    EXPECT_EQ(a.selectedDesignIsVideo(), true);
}

// A null time is treated like a missing one, and no conversion is tried: 1741357800 is 7 March
// 2025, 14:30 UTC in epoch seconds and is still refused, because it is a number and not a
// timestamp.
TEST(AppointmentModel, RejectsMissingTimesAndValuesOfAnotherType) {
    const BadValue cases[] = {
        {"dateTime", Value()},           {"dateTime", "2025-03-07T14:30"}, {"createdAt", Value()},
        {"createdAt", 1741357800},       {"durationMinutes", 45.0},         {"price", "150"},
        {"paymentAmount", "50"},         {"selectedOptions", "Long"},       {"selectedOptions", Array{1}},
        {"clientId", 7},                 {"selectedDesignIsVideo", "yes"},  {"status", true},
        {"assignedMemberName", Array{}}, {"managementToken", 1},
    };
    for (const BadValue& c : cases) {
        // One key is spoiled in an otherwise valid record, so the error can be expected to name
        // that very key.
        expectRejected([&] { AppointmentModel::fromFirestore("a", with(full(), c.key, c.value)); }, c.key);
    }
    for (const char* required : {"dateTime", "createdAt"}) {
        Map doc = full();
        doc.erase(required);
        expectRejected([&] { AppointmentModel::fromFirestore("a", doc); }, required);
    }
}

// The time contract: the stored instant's UTC fields are the salon's wall clock on every device.
class AppointmentTimeContract : public testing::TestWithParam<const char*> {
protected:
    // Being a member, the zone is in force before the test body runs and stays so until it ends.
    testing_support::ScopedDeviceZone m_zone{GetParam()};
};

// On a device in Lagos, one hour ahead, a conversion to local time would show 15:30. The expected
// 14:30 is the same for each zone in the list.
TEST_P(AppointmentTimeContract, DateTimeReadsAsTheSalonsWallClock) {
    const AppointmentModel a = AppointmentModel::fromFirestore("a", minimal());
    EXPECT_EQ(a.dateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(a.dateTime().date(), QDate(2025, 3, 7));
    EXPECT_EQ(a.dateTime().time(), QTime(14, 30));
    // createdAt is a true instant, shown in the device's zone.
    EXPECT_EQ(a.createdAt().timeSpec(), Qt::LocalTime);
    // Compared in milliseconds, since the QDateTime cannot carry the extra nanosecond; the written
    // map below is compared in full.
    EXPECT_EQ(a.createdAt().toMSecsSinceEpoch(), kCreated.toMillis());
    // Written back as the very same instants.
    EXPECT_EQ(a.toPublicMap().at("dateTime"), Value(kStart));
    EXPECT_EQ(a.toPublicMap().at("createdAt"), Value(kCreated));
}

// A day's window includes its start and excludes the next day's start, so neighbouring windows
// neither overlap nor leave a gap.
TEST_P(AppointmentTimeContract, DayWindowsAreBoundedByUtcMidnights) {
    const QDate day(2025, 3, 7);
    EXPECT_EQ(appointmentDayStart(day), QDateTime(day, QTime(0, 0), Qt::UTC));
    // The absolute number pins the instant itself. A midnight taken in Bogota's zone would lie
    // five hours later and put early appointments in the wrong day.
    EXPECT_EQ(appointmentDayStart(day).toMSecsSinceEpoch(), 1741305600000);
    // The last minute of the salon's day is inside its window, midnight after it is not.
    const QDateTime late = appointmentWallClock(day, QTime(23, 59));
    EXPECT_TRUE(late >= appointmentDayStart(day) && late < appointmentDayStart(day.addDays(1)));
    EXPECT_FALSE(appointmentWallClock(day.addDays(1), QTime(0, 0)) < appointmentDayStart(day.addDays(1)));
}

// Here the given time is converted, not relabelled: 14:30 on a device in Bogota is held as 19:30
// UTC. Code that means the salon's wall clock must therefore pass a UTC value, as
// appointmentWallClock() gives.
TEST_P(AppointmentTimeContract, ALocalDateTimeGivenInCodeIsHeldInUtc) {
    const QDateTime local = QDateTime(QDate(2025, 3, 7), QTime(14, 30), Qt::LocalTime);
    const AppointmentModel a(AppointmentModel::Fields{.dateTime = local, .createdAt = local});
    EXPECT_EQ(a.dateTime().timeSpec(), Qt::UTC);
    // QDateTime compares instants whatever their time spec, which is why the spec has its own
    // check above.
    EXPECT_EQ(a.dateTime(), local);  // the same instant
    EXPECT_EQ(a.toPublicMap().at("dateTime"), Value(firestore::Timestamp::fromDateTime(local)));
}

// UTC+01:00, UTC-05:00, and Casablanca both in Ramadan (UTC+00:00 on 7 March 2025) and outside.
INSTANTIATE_TEST_SUITE_P(DeviceZones, AppointmentTimeContract,
                         testing::Values("Africa/Lagos", "America/Bogota", "Africa/Casablanca", "Asia/Tokyo",
                                         "UTC"));

// The offset has to come from the date being shown. Applying one offset to both dates would put
// one of the two readings an hour out.
TEST(AppointmentModel, CreatedAtFollowsTheRamadanOffsetOfCasablanca) {
    testing_support::ScopedDeviceZone zone("Africa/Casablanca");
    Map doc = minimal();
    doc["createdAt"] = stamp(2025, 3, 7, 14, 30);  // Ramadan: UTC+00:00
    EXPECT_EQ(AppointmentModel::fromFirestore("a", doc).createdAt().time(), QTime(14, 30));
    doc["createdAt"] = stamp(2025, 4, 7, 14, 30);  // after it: UTC+01:00
    EXPECT_EQ(AppointmentModel::fromFirestore("a", doc).createdAt().time(), QTime(15, 30));
    // dateTime ignores both offsets.
    doc["dateTime"] = stamp(2025, 4, 7, 14, 30);
    EXPECT_EQ(AppointmentModel::fromFirestore("a", doc).dateTime().time(), QTime(14, 30));
}

// The input carries contact and payment values, yet the output must equal full(), which has none.
// Reading that output again gives a model equal to one that never had them.
TEST(AppointmentModel, PublicMapRoundTripsAndLeavesContactAndPaymentOut) {
    Map doc = full();
    doc["clientName"] = "Sara";
    doc["clientPhone"] = "+212600000000";
    doc["managementToken"] = "tok";
    doc["paymentStatus"] = "paid";
    doc["paymentAmount"] = 150.0;
    const Map out = AppointmentModel::fromFirestore("a1", doc).toPublicMap();
    EXPECT_EQ(out, full());
    EXPECT_EQ(AppointmentModel::fromFirestore("a1", out), AppointmentModel::fromFirestore("a1", full()));
}

// An empty option list and a false video flag are dropped as if they were absent. The plain texts,
// the price, the status and the duration are written even when they hold just their defaults.
TEST(AppointmentModel, PublicMapLeavesOutWhatHasNoValue) {
    Map doc = minimal();
    doc["selectedOptions"] = Array{};
    doc["selectedDesignIsVideo"] = false;
    const Map out = AppointmentModel::fromFirestore("a", doc).toPublicMap();
    const Map expected{{"clientId", ""},        {"salonId", ""},      {"salonName", ""},
                       {"serviceName", ""},     {"price", 0.0},       {"dateTime", kStart},
                       {"status", "upcoming"},  {"createdAt", kCreated}, {"durationMinutes", 30}};
    EXPECT_EQ(out, expected);
}

TEST(AppointmentModel, PrivateMapHoldsOnlyTheDetailsGiven) {
    const AppointmentModel bare = AppointmentModel::fromFirestore("a", minimal());
    EXPECT_TRUE(bare.toPrivateMap().empty());
    // The arguments of copyWith() are, in order, client name, client phone and management token.
    const AppointmentModel named = bare.copyWith(QStringLiteral("Sara"));
    EXPECT_EQ(named.toPrivateMap(), (Map{{"clientName", "Sara"}}));
    EXPECT_EQ(named.copyWith(std::nullopt, QStringLiteral("+212"), QStringLiteral("tok")).toPrivateMap(),
              (Map{{"clientName", "Sara"}, {"clientPhone", "+212"}, {"managementToken", "tok"}}));
}

// An argument left out or passed as nullopt keeps the present value, so passing nullopt does not
// clear a detail.
TEST(AppointmentModel, CopyWithReplacesOnlyTheGivenContactDetails) {
    const AppointmentModel a =
        AppointmentModel::fromFirestore("a", full()).copyWith(QStringLiteral("Old"), QStringLiteral("111"));
    const AppointmentModel b = a.copyWith(std::nullopt, QStringLiteral("222"));
    EXPECT_EQ(b.clientName(), QStringLiteral("Old"));
    EXPECT_EQ(b.clientPhone(), QStringLiteral("222"));
    EXPECT_FALSE(b.managementToken());
    EXPECT_EQ(b.serviceName(), a.serviceName());
    EXPECT_EQ(b.dateTime(), a.dateTime());
}

}  // namespace
