// Stored instants shown in the device's zone: the same date-time as Qt's own conversion, on and
// around the days the clocks change, north and south of the equator.
#include "app/core/models/record_time.h"

#include "model_test_support.h"
#include "support/device_zone.h"

#include <thread>

using model_test::stamp;

namespace {

struct ZoneCase {
    const char* zone;
    firestore::Timestamp at;
};

// Each zone's clock changes (UTC): Paris springs forward at 01:00 on 30 March 2025 and falls back
// at 01:00 on 26 October; Santiago falls back at 03:00 on 6 April 2025 and springs forward at
// 04:00 on 7 September; Sydney falls back at 16:00 on 5 April 2025 and springs forward at 16:00
// on 4 October.
const ZoneCase kCases[] = {
    {"Europe/Paris", stamp(2025, 3, 30, 0, 59, 999'999'999)},
    {"Europe/Paris", stamp(2025, 3, 30, 1, 0)},
    {"Europe/Paris", stamp(2025, 10, 26, 0, 30)},
    {"Europe/Paris", stamp(2025, 10, 26, 1, 30)},
    {"Europe/Paris", stamp(2025, 12, 31, 23, 30)},
    {"America/Santiago", stamp(2025, 4, 6, 2, 59)},
    {"America/Santiago", stamp(2025, 4, 6, 3, 0)},
    {"America/Santiago", stamp(2025, 9, 7, 4, 0)},
    {"Australia/Sydney", stamp(2025, 4, 5, 15, 59)},
    {"Australia/Sydney", stamp(2025, 4, 5, 16, 0)},
    {"Australia/Sydney", stamp(2025, 10, 4, 16, 0)},
    {"Australia/Sydney", stamp(2025, 12, 31, 13, 0)},  // midnight of the new year there
};

TEST(RecordTime, ALocalTimeIsQtsOwnConversionAcrossClockChanges) {
    for (const ZoneCase& c : kCases) {
        testing_support::ScopedDeviceZone zone(c.zone);
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(c.at.toMillis(), Qt::LocalTime);
        const RecordTime time = RecordTime::local(c.at);
        const QDateTime& shown = time.dateTime();
        SCOPED_TRACE(std::string(c.zone) + " " + expected.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(shown.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(shown.date(), expected.date());
        EXPECT_EQ(shown.time(), expected.time());
        EXPECT_EQ(shown.offsetFromUtc(), expected.offsetFromUtc());
        EXPECT_EQ(shown.toMSecsSinceEpoch(), c.at.toMillis());
        EXPECT_EQ(time.stamp, c.at) << "the stored instant keeps its nanoseconds";
    }
}

TEST(RecordTime, CopiesShowTheSameTimeWhetherMadeBeforeOrAfterTheFirstRead) {
    testing_support::ScopedDeviceZone zone("Europe/Paris");
    const RecordTime original = RecordTime::local(stamp(2025, 6, 1, 9, 0));
    const RecordTime before = original;
    RecordTime assigned;
    assigned = original;
    EXPECT_EQ(original.dateTime().time(), QTime(11, 0));
    const RecordTime after = original;
    for (const RecordTime* copy : std::initializer_list<const RecordTime*>{&before, &assigned, &after}) {
        EXPECT_EQ(copy->dateTime(), original.dateTime());
        EXPECT_EQ(copy->dateTime().timeSpec(), Qt::LocalTime);
        EXPECT_EQ(*copy, original);
    }
}

TEST(RecordTime, ThreadsReadingOneTimeTogetherAllSeeItConverted) {
    testing_support::ScopedDeviceZone zone("Australia/Sydney");
    const RecordTime shared = RecordTime::local(stamp(2025, 1, 10, 23, 0));
    std::vector<QDateTime> seen(4);
    std::vector<std::thread> readers;
    for (QDateTime& s : seen) readers.emplace_back([&shared, &s] { s = shared.dateTime(); });
    for (std::thread& t : readers) t.join();
    for (const QDateTime& s : seen) EXPECT_EQ(s, QDateTime(QDate(2025, 1, 11), QTime(10, 0), Qt::LocalTime));
}

TEST(RecordTime, UtcAndBuiltTimesKeepTheirDateTime) {
    const RecordTime utc = RecordTime::utc(stamp(2025, 3, 7, 14, 30, 5));
    EXPECT_EQ(utc.dateTime(), QDateTime(QDate(2025, 3, 7), QTime(14, 30), Qt::UTC));
    EXPECT_EQ(utc.dateTime().timeSpec(), Qt::UTC);
    const QDateTime built(QDate(2025, 3, 7), QTime(9, 15), Qt::UTC);
    EXPECT_EQ(RecordTime(built).dateTime(), built);
    EXPECT_EQ(RecordTime(built).stamp, firestore::Timestamp::fromDateTime(built));
    EXPECT_FALSE(RecordTime().dateTime().isValid());
}

}  // namespace
