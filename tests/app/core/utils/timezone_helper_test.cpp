#include "app/core/utils/timezone_helper.h"

#include "platform/async/fake_clock.h"
#include "support/device_zone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using testing_support::ScopedDeviceZone;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); }

// The salon's clock is read from the application clock, so every case fixes "now".
class SalonTime : public testing::Test {
protected:
    void at(const QDateTime& now) { m_clock.setNow(now); }
    async::FakeClock m_clock;
    async::ScopedClock m_scoped{m_clock};
    ScopedDeviceZone m_device{"America/New_York"};  // UTC-05:00 in early March
};

struct ZoneCase {
    std::optional<QString> zone;
    QDateTime now;
    QDate date;  // the local date and time that the salon sees
    QTime time;
};

TEST_F(SalonTime, GivesTheSalonsLocalFieldsAndTheRealInstant) {
    const ZoneCase cases[] = {
        // No name, an empty one or blanks: Casablanca, at UTC+00:00 during Ramadan 2025 ...
        {std::nullopt, utc(2025, 3, 7, 13, 30), {2025, 3, 7}, {13, 30}},
        {QString(), utc(2025, 3, 7, 13, 30), {2025, 3, 7}, {13, 30}},
        {QStringLiteral("   "), utc(2025, 3, 7, 13, 30), {2025, 3, 7}, {13, 30}},
        // ... and at UTC+01:00 outside it.
        {std::nullopt, utc(2025, 5, 7, 13, 30), {2025, 5, 7}, {14, 30}},
        {QStringLiteral("Europe/Paris"), utc(2025, 3, 7, 23, 30), {2025, 3, 8}, {0, 30}},
        {QStringLiteral("America/Bogota"), utc(2025, 3, 7, 2, 0), {2025, 3, 6}, {21, 0}},
        // Not a zone, or a valid name with blanks: the device's own time (New York, UTC-05:00).
        {QStringLiteral("Mars/Olympus"), utc(2025, 3, 7, 13, 30), {2025, 3, 7}, {8, 30}},
        {QStringLiteral(" Europe/Paris "), utc(2025, 3, 7, 13, 30), {2025, 3, 7}, {8, 30}},
    };
    for (const ZoneCase& c : cases) {
        at(c.now);
        const QDateTime got = TimezoneHelper::salonNow(c.zone);
        const std::string label = c.zone.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(got.date(), c.date) << label;
        EXPECT_EQ(got.time(), c.time) << label;
        EXPECT_EQ(got.toMSecsSinceEpoch(), c.now.toMSecsSinceEpoch()) << label;
    }
}

TEST_F(SalonTime, WallClockNowIsTheSalonsFieldsAsUtcWhateverTheDeviceZone) {
    // 23:30 on 7 March in Lagos (UTC+01:00) is 22:30 UTC.
    at(utc(2025, 3, 7, 22, 30).addMSecs(123));
    for (const char* device : {"Europe/Paris", "America/New_York", "Asia/Tokyo", "UTC"}) {
        ScopedDeviceZone zone(device);
        const QDateTime wall = TimezoneHelper::salonWallClockNow(QStringLiteral("Africa/Lagos"));
        EXPECT_EQ(wall.timeSpec(), Qt::UTC) << device;
        EXPECT_EQ(wall, utc(2025, 3, 7, 23, 30).addMSecs(123)) << device;
    }
}

TEST_F(SalonTime, WallClockNowFollowsTheRamadanOffsetOfCasablanca) {
    at(utc(2025, 3, 7, 22, 30));  // Ramadan: Casablanca is at UTC+00:00
    EXPECT_EQ(TimezoneHelper::salonWallClockNow(), utc(2025, 3, 7, 22, 30));
    at(utc(2025, 4, 7, 22, 30));  // after it: UTC+01:00, already the next day
    EXPECT_EQ(TimezoneHelper::salonWallClockNow(), utc(2025, 4, 7, 23, 30));
    at(utc(2025, 4, 7, 23, 30));
    EXPECT_EQ(TimezoneHelper::salonWallClockNow(), utc(2025, 4, 8, 0, 30));
}

TEST_F(SalonTime, AnUnknownZoneGivesTheDevicesWallClock) {
    at(utc(2025, 3, 7, 13, 30));
    EXPECT_EQ(TimezoneHelper::salonWallClockNow(QStringLiteral("Nowhere/Town")), utc(2025, 3, 7, 8, 30));
}

}  // namespace
