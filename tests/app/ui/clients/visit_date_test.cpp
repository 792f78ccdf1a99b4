#include "app/ui/clients/visit_date.h"

#include <gtest/gtest.h>

namespace {

TEST(VisitDate, CountsWholeDaysOf24HoursBackFromNow) {
    const QDateTime now(QDate(2025, 3, 31), QTime(9, 0));  // device time
    const qint64 hour = 3600;
    const std::pair<qint64, const char*> cases[] = {
        {0, "Aujourd'hui"},
        {13 * hour, "Aujourd'hui"},  // 20:00 yesterday, seen at 09:00
        {24 * hour - 1, "Aujourd'hui"},
        {24 * hour, "Hier"},
        {30 * hour, "Hier"},
        {48 * hour, "Il y a 2 jours"},
        {6 * 24 * hour, "Il y a 6 jours"},
        {7 * 24 * hour, "Il y a 1 sem."},
        {13 * 24 * hour, "Il y a 1 sem."},
        {14 * 24 * hour, "Il y a 2 sem."},
        {29 * 24 * hour, "Il y a 4 sem."},
        {30 * 24 * hour, "01/03/2025"},
        {400 * 24 * hour, "25/02/2024"},
        // A visit dated after now (a server clock ahead of the device's) is today.
        {-hour, "Aujourd'hui"},
        {-3 * 24 * hour, "Aujourd'hui"},
    };
    for (const auto& [ago, text] : cases)
        EXPECT_EQ(visitDateText(now.addSecs(-ago), now), QString::fromUtf8(text)) << ago;
}

TEST(VisitDate, ShowsAnOldDateInTheDevicesZone) {
    // 23:30 UTC on 1 March is already 2 March on a device east of Greenwich.
    const QDateTime visit(QDate(2025, 3, 1), QTime(23, 30), Qt::UTC);
    const QDateTime now = visit.addDays(40);
    EXPECT_EQ(visitDateText(visit, now), visit.toLocalTime().toString("dd/MM/yyyy"));
}

}  // namespace
