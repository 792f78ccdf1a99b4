/*
 * Checks the figures of the statistics screen, computed in one pass from a period's appointments,
 * the shop orders, the salon and today's date. Tests describe visits briefly as `Visit`, which
 * `period` sorts latest first and turns into models before `figures` runs the computation. That
 * order matters, because ties in the rankings are settled by which name or client occurs first.
 * Money comes from completed appointments and sold orders only, while plain counts take in every
 * status. The last tests cover the display helpers and how the salon's own date is found.
 */
#include "app/core/utils/statistics_figures.h"

#include "app/core/providers/statistics_providers.h"
#include "app/core/utils/currency_helper.h"
#include "platform/async/fake_clock.h"
#include "support/device_zone.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

const QDate kToday(2026, 3, 18);  // the salon's date: March is "this month"

// The year comes last because nearly every visit falls in 2026.
QDateTime at(int m, int d, int h = 10, int y = 2026) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC); }

// Filled by position in the tests, so the order of the fields matters. The defaults describe a
// completed visit costing 100, without client or team member.
struct Visit {
    QDateTime when;
    QString status = QStringLiteral("completed");
    double price = 100;
    QString client;  // clientId
    // A missing name and an empty one are different inputs, and the tests use both; the same goes
    // for `member`.
    std::optional<QString> name = std::nullopt;
    QString service = QStringLiteral("Coupe");
    std::optional<QString> member = std::nullopt;
};

AppointmentModel appointment(const Visit& v) {
    AppointmentModel::Fields f;
    f.id = QStringLiteral("a");
    f.dateTime = v.when;
    f.status = v.status;
    f.price = v.price;
    f.clientId = v.client;
    f.clientName = v.name;
    f.serviceName = v.service;
    f.assignedMemberName = v.member;
    return AppointmentModel(f);
}

// The period's list as the provider gives it: latest first.
QList<AppointmentModel> period(std::vector<Visit> visits) {
    // The sort has to be stable: visits at the same time keep the order in which a test lists
    // them, and the expected order of ties relies on it.
    std::stable_sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) { return a.when > b.when; });
    QList<AppointmentModel> out;
    for (const Visit& v : visits) out << appointment(v);
    return out;
}

OrderModel order(const QString& status, double total, double fee = 0, const QString& method = "pickup",
                 QList<OrderItem> items = {}) {
    OrderModel::Fields f;
    f.status = status;
    f.totalPrice = total;
    f.deliveryFee = fee;
    f.deliveryMethod = method;
    f.items = std::move(items);
    return OrderModel(f);
}
OrderItem item(const QString& name, double price, int quantity) { return OrderItem({{}, name, price, quantity}); }

SalonModel salon(const QString& currency, double rating, int reviews) {
    SalonModel::Fields f;
    f.id = QStringLiteral("s1");
    f.currency = currency;
    f.rating = rating;
    f.reviewCount = reviews;
    return SalonModel(f);
}

StatisticsFigures figures(const std::vector<Visit>& visits, const QList<OrderModel>& orders = {},
                          const std::optional<SalonModel>& s = std::nullopt, QDate today = kToday) {
    return computeStatisticsFigures(period(visits), orders, s, today);
}

QStringList keys(const QList<ClientFigure>& clients) {
    QStringList out;
    for (const ClientFigure& c : clients) out << c.key;
    return out;
}

TEST(StatisticsFigures, AnEmptyPeriodWithoutASalonIsAllZeroInDirhams) {
    const StatisticsFigures f = figures({});
    // A value-initialised result is the baseline: an empty period must leave every field at its
    // default.
    EXPECT_EQ(f, StatisticsFigures{});
    EXPECT_EQ(f.currency, "MAD");
    EXPECT_FALSE(f.change);
    EXPECT_FALSE(f.rating);
    EXPECT_FALSE(f.reviewCount);
    EXPECT_FALSE(f.hasOrders);
}

TEST(StatisticsFigures, CountsEveryStatusButOnlyCompletedAppointmentsBringRevenue) {
    const StatisticsFigures f = figures({
        {at(3, 2), "completed", 100},
        {at(3, 3), "completed", 100},
        {at(3, 4), "completed", 50},
        {at(3, 5), "cancelled", 400, "c1", "Amina", "Coupe", "Salma"},
        {at(3, 25), "upcoming", 300, "c2", "Zoé", "Soin", "Salma"},
        {at(3, 6), "no-show", 200},  // another status word counts only in the counts
        {at(3, 7), "Completed", 200},  // statuses compare exactly
    });
    // All seven visits are counted, but "no-show" and "Completed" fall in none of the three status
    // counts, which add up to five.
    EXPECT_EQ(f.appointmentCount, 7);
    EXPECT_EQ(f.completedCount, 3);
    EXPECT_EQ(f.cancelledCount, 1);
    EXPECT_EQ(f.upcomingCount, 1);
    EXPECT_EQ(f.totalRevenue, 250);
    // The average divides by the three completed visits, not by all seven. 250 / 3 is about 83.33,
    // shown as 83 because MAD has no decimals.
    EXPECT_DOUBLE_EQ(f.averageTicket, 250.0 / 3);
    EXPECT_EQ(CurrencyHelper::format(f.averageTicket, f.currency), "83 MAD");
    EXPECT_EQ(f.monthCount, 7) << "the month's count takes every status";
    EXPECT_EQ(f.monthRevenue, 250);
    EXPECT_EQ(f.services, (QList<ServiceFigure>{{"Coupe", 3, 250}}));
    // c1 and c2 have only a cancelled and an upcoming visit, and neither makes a client. For the
    // same reason Salma has no sales.
    EXPECT_EQ(f.clientCount, 0);
    EXPECT_TRUE(f.teamSales.isEmpty());
}

TEST(StatisticsFigures, ComparesThisCalendarMonthWithTheOneBefore) {
    struct Case {
        QDate today;
        double thisMonth;
        double previous;
        // The change is a percentage of the previous month: (1500 - 1000) / 1000 gives 50. With
        // nothing earned in the month before there is nothing to divide by, so it stays empty.
        std::optional<double> change;
    } cases[] = {
        {kToday, 1500, 1000, 50},
        {kToday, 500, 1000, -50},
        {kToday, 0, 1000, -100},
        {kToday, 1000, 0, std::nullopt},
        {{2026, 1, 10}, 1500, 1000, 50},  // January against December of the year before
    };
    for (const Case& c : cases) {
        const QDate previous = c.today.addMonths(-1);
        std::vector<Visit> visits;
        // A revenue of 0 is tested as a month without any visit, not as one with a free visit.
        if (c.thisMonth) visits.push_back({QDateTime(c.today, QTime(9, 0), Qt::UTC), "completed", c.thisMonth});
        if (c.previous) {
            // Midnight on the 1st is the earliest moment of the month and must already belong to
            // it.
            visits.push_back({QDateTime(QDate(previous.year(), previous.month(), 1), QTime(0, 0), Qt::UTC),
                              "completed", c.previous});
            // Adds to the previous month's count but not to its revenue, hence the expected count
            // of 2.
            visits.push_back({QDateTime(QDate(previous.year(), previous.month(), 2), QTime(9, 0), Qt::UTC),
                              "cancelled", 999});
        }
        // Two months back and the same month a year before are in neither.
        visits.push_back({QDateTime(c.today.addMonths(-2), QTime(9, 0), Qt::UTC), "completed", 70});
        // Catches a comparison by month number that ignores the year.
        visits.push_back({QDateTime(c.today.addYears(-1), QTime(9, 0), Qt::UTC), "completed", 80});
        const StatisticsFigures f = figures(visits, {}, std::nullopt, c.today);
        EXPECT_EQ(f.monthRevenue, c.thisMonth) << c.today.toString().toStdString();
        EXPECT_EQ(f.previousRevenue, c.previous);
        EXPECT_EQ(f.previousCount, c.previous ? 2 : 0);
        EXPECT_EQ(f.change, c.change);
    }
}

TEST(StatisticsFigures, TheMonthOfAnAppointmentIsItsUtcDateTheSalonsWallClock) {
    // 31 March 23:30 as stored is a March booking, whatever zone the record was built in.
    const QDateTime lastEvening(QDate(2026, 3, 31), QTime(23, 30), Qt::UTC);
    const StatisticsFigures f = figures({{lastEvening, "completed", 40}, {at(4, 1, 0), "completed", 60}});
    // The booking at 00:00 on 1 April is half an hour later, yet outside the month. A shift to
    // another zone in either direction could move one of the two across the boundary.
    EXPECT_EQ(f.monthRevenue, 40);
    EXPECT_EQ(f.previousRevenue, 0);
}

TEST(StatisticsFigures, ServicesAndTeamSalesCountCompletedAppointmentsOfEveryClient) {
    const StatisticsFigures f = figures({
        {at(3, 10), "completed", 80, "walk-in", "Sara", "Soin", "Nadia"},
        {at(3, 9), "completed", 100, "", std::nullopt, "Coupe", "Salma"},
        {at(3, 8), "completed", 100, "c1", "Amina", "Coupe", QString()},  // an empty member name
        {at(3, 7), "completed", 30, "c2", "Zoé", "", std::nullopt},       // an empty service name
        {at(3, 6), "cancelled", 500, "c1", "Amina", "Soin", "Nadia"},
        {at(3, 5), "completed", 50, "c1", "Amina", "Soin", "Nadia"},
    });
    // "Soin" and "Coupe" both have two completed visits. "Soin" comes first through its visit on
    // the 10th, although "Coupe" earned more. An empty service name keeps an entry of its own.
    EXPECT_EQ(f.services,
              (QList<ServiceFigure>{{"Soin", 2, 130}, {"Coupe", 2, 200}, {"", 1, 30}}))
        << "by count; equal counts in the order the names first occur, latest first";
    // Visits with a missing or empty member name are left out here, so the team's sales may add up
    // to less than the total revenue.
    EXPECT_EQ(f.teamSales, (QList<MemberFigure>{{"Nadia", 130, 2}, {"Salma", 100, 1}}));
    EXPECT_EQ(f.totalRevenue, 360) << "walk-ins and bookings without a client bring revenue";
    // Neither the id "walk-in" nor an empty id is a client. c1 has spent 100 + 50 and c2 30.
    EXPECT_EQ(keys(f.topClients), (QStringList{"c1", "c2"})) << "but are no clients";
}

TEST(StatisticsFigures, ClientsAreRankedBySpendAndVisitsAndNamedByTheirEarliestNamedVisit) {
    const StatisticsFigures f = figures({
        {at(3, 15), "completed", 100, "amina", "Amina T."},
        {at(3, 12), "completed", 50, "amina", std::nullopt},
        {at(3, 1), "completed", 20, "amina", "Amina Tazi"},  // her earliest named visit
        {at(3, 14), "completed", 500, "zoe", QString()},     // no name at all
        {at(3, 13), "completed", 40, "lina", "Lina"},
        {at(3, 11), "cancelled", 40, "lina", "Lina"},  // a cancelled visit makes no one recurring
        {at(3, 10), "completed", 10, "omar", "Omar"},
        {at(3, 9), "completed", 10, "omar", "Omar"},
        {at(2, 20), "completed", 5, "omar", "Omar B."},  // last month: not new
    });
    EXPECT_EQ(f.clientCount, 4);
    // Amina's spend is 100 + 50 + 20 = 170 over three visits. The name comes from the oldest visit
    // that has one, which gives "Amina Tazi" rather than "Amina T.", and for Omar the one from
    // February. Zoe's empty name counts as none.
    EXPECT_EQ(f.topClients, (QList<ClientFigure>{{"zoe", std::nullopt, 500, 1},
                                                 {"amina", "Amina Tazi", 170, 3},
                                                 {"lina", "Lina", 40, 1},
                                                 {"omar", "Omar B.", 25, 3}}));
    // Two completed visits are needed to be recurring. Lina has one plus a cancelled one, so two
    // of the four clients qualify and the share is 50.
    EXPECT_EQ(keys(f.recurringClients), (QStringList{"amina", "omar"})) << "equal visits keep their first order";
    EXPECT_DOUBLE_EQ(f.recurringShare, 50);
    // Ordered by the latest visit, on the 15th, 14th and 13th, not by spend as the top clients
    // are.
    EXPECT_EQ(keys(f.newClients), (QStringList{"amina", "zoe", "lina"}))
        << "first visit this month, latest visitor first; Omar came in February";
}

TEST(StatisticsFigures, TheRecurringShareOfThreeClientsWithOneRecurring) {
    const StatisticsFigures f = figures({{at(3, 1), "completed", 1, "a"},
                                         {at(3, 2), "completed", 1, "a"},
                                         {at(3, 3), "completed", 1, "b"},
                                         {at(3, 4), "completed", 1, "c"}});
    EXPECT_DOUBLE_EQ(f.recurringShare, 100.0 / 3);
    // The share keeps its fraction, 33.33..., and is cut to a whole number only when shown.
    EXPECT_EQ(wholePercent(f.recurringShare), "33%");
}

TEST(StatisticsFigures, HundredsOfClientsAreTalliedByTheirKeysInTheOrderTheyFirstOccur) {
    // Keys of several lengths that share their first characters, each visit with its own copy of
    // the text; visits in three rounds, so client k has k % 3 + 1 visits of 10.
    const auto key = [](int k) { return QStringLiteral("client-%1").arg(k); };
    std::vector<Visit> visits;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 500; ++k) {
            // Client 0 has a visit in the first round only, client 1 in two rounds and client 2 in
            // all three. They all share one time, so the order of occurrence is the order of k
            // within the first round.
            if (round <= k % 3) visits.push_back({at(3, 10), "completed", 10, key(k), QStringLiteral("N%1").arg(k)});
        }
    }
    const StatisticsFigures f = figures(visits);
    QStringList bySpend, recurring;
    // Builds the expected rankings without sorting: clients with three visits first, then two,
    // then one, each group in rising k. At 10 per visit, spend and number of visits give the same
    // order.
    for (int visitsOf = 3; visitsOf >= 1; --visitsOf) {
        for (int k = 0; k < 500; ++k) {
            if (k % 3 + 1 != visitsOf) continue;
            bySpend << key(k);
            if (visitsOf >= 2) recurring << key(k);
        }
    }
    EXPECT_EQ(f.clientCount, 500);
    EXPECT_EQ(keys(f.topClients), bySpend) << "equal spends in the order the keys first occur";
    EXPECT_EQ(keys(f.recurringClients), recurring);
    // Client 2 is the lowest k with three visits, so it leads with 3 × 10 = 30.
    EXPECT_EQ(f.topClients.at(0), (ClientFigure{key(2), QStringLiteral("N2"), 30, 3}));
    // The rounds make 999 visits in all, so the single service must show 999 visits and 9990 in
    // revenue.
    EXPECT_EQ(f.services, (QList<ServiceFigure>{{"Coupe", int(visits.size()), 10.0 * double(visits.size())}}));
}

TEST(StatisticsFigures, ShopFiguresCountSoldOrdersOnly) {
    const QList<OrderModel> orders{
        order("delivered", 100, 30, "delivery", {item("Shampooing", 50, 2)}),
        order("confirmed", 60, 0, "pickup", {item("Shampooing", 60, 1), item("Vernis", 20, 3)}),
        order("confirmed", 15, 0, "courier", {item("Huile", 15, 1)}),  // in neither badge
        order("pending", 999, 10, "pickup", {item("Vernis", 20, 9)}),
        order("cancelled", 888, 0, "pickup", {item("Vernis", 20, 9)}),
    };
    const StatisticsFigures f = figures({}, orders);
    EXPECT_TRUE(f.hasOrders);
    // The delivery fee is added to the order's total: 100 + 30, then 60 and 15, make 205. The
    // pending order's fee of 10 is left out along with its total.
    EXPECT_EQ(f.shopRevenue, 205);
    EXPECT_EQ(f.soldOrderCount, 3);
    EXPECT_EQ(f.pendingOrderCount, 1);
    EXPECT_EQ(f.pickupCount, 1);
    EXPECT_EQ(f.deliveryCount, 1);
    // Quantities add up across orders: two and one "Shampooing" bring 50 × 2 + 60 = 160. "Vernis"
    // also reaches 3 but counts only the confirmed order; the nine pending and nine cancelled
    // pieces are ignored.
    EXPECT_EQ(f.products, (QList<ProductFigure>{{"Shampooing", 3, 160}, {"Vernis", 3, 60}, {"Huile", 1, 15}}));

    const StatisticsFigures cancelled = figures({}, {order("cancelled", 50)});
    EXPECT_TRUE(cancelled.hasOrders) << "a cancelled order alone still makes the list non-empty";
    EXPECT_EQ(cancelled.soldOrderCount, 0);
    EXPECT_EQ(cancelled.shopRevenue, 0);
}

// Prices written by other programs may hold any number: every figure stays a number, stopping at
// the largest double, and the quantities of many lines add up past an int.
TEST(StatisticsFigures, FiguresOfExtremeStoredValuesStayFinite) {
    const double top = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int most = std::numeric_limits<int>::max();
    const StatisticsFigures f = figures(
        {{at(3, 2), "completed", 1e308, "c1", std::nullopt, "Coupe", "Nadia"},
         {at(3, 3), "completed", 1e308, "c1", std::nullopt, "Coupe", "Nadia"},
         {at(3, 4), "completed", nan, "c1"},
         {at(2, 4), "completed", 1}},
        {order("delivered", 1e308, 1e308, "delivery", {item("Huile", 1e308, most), item("Huile", 1, most)})});
    // `change` can be dereferenced because the February visit of 1 gives a previous revenue.
    // Against so small a base the percentage itself would overflow, so it needs the limit as well.
    for (double figure : {f.totalRevenue, f.monthRevenue, f.averageTicket, f.shopRevenue, *f.change,
                          f.services.first().revenue, f.topClients.first().spend, f.teamSales.first().revenue,
                          f.products.first().revenue})
        EXPECT_TRUE(std::isfinite(figure)) << figure;
    // 1e308 twice passes the largest double and is held there; the NaN price must not turn the sum
    // into NaN.
    EXPECT_EQ(f.totalRevenue, top);
    EXPECT_EQ(f.monthRevenue, top);
    EXPECT_EQ(f.shopRevenue, top);
    // Here the product of price and quantity already overflows, before any adding up.
    EXPECT_EQ(f.products.first().revenue, top);
    // Two lines of the largest `int` each need a 64-bit sum; widening one factor first keeps the
    // test's own multiplication from overflowing.
    EXPECT_EQ(f.products.first().quantity, 2 * qint64(most));
}

TEST(StatisticsFigures, TheSalonGivesTheCurrencyAndTheRating) {
    const StatisticsFigures f = figures({{at(3, 2), "completed", 12.5}}, {}, salon("EUR", 4.46, 8));
    EXPECT_EQ(f.currency, "EUR");
    // The rating is passed on as stored, not rounded to one decimal.
    EXPECT_EQ(f.rating, 4.46);
    EXPECT_EQ(f.reviewCount, 8);
    EXPECT_EQ(CurrencyHelper::format(f.totalRevenue, f.currency), CurrencyHelper::format(12.5, "EUR"));
}

TEST(StatisticsFigures, TheChangeIndicatorRoundsHalvesAwayFromZeroAndNeverReadsMinusZero) {
    using T = ChangeIndicator::Trend;
    // The sign and the trend follow the rounded number: -0.4 becomes 0 and reads "+0%" as a rise,
    // while -0.5 goes to -1 and is a fall. No change at all also counts as a rise, and an absent
    // one is "N/A".
    const struct {
        std::optional<double> change;
        ChangeIndicator shown;
    } cases[] = {
        {std::nullopt, {T::none, "N/A"}}, {50.0, {T::rise, "+50%"}},  {-25.0, {T::fall, "-25%"}},
        {0.0, {T::rise, "+0%"}},          {-0.4, {T::rise, "+0%"}},   {-0.5, {T::fall, "-1%"}},
        {12.5, {T::rise, "+13%"}},        {-100.0, {T::fall, "-100%"}},
    };
    for (const auto& c : cases) EXPECT_EQ(changeIndicator(c.change), c.shown) << c.shown.text.toStdString();
}

TEST(StatisticsFigures, BarsFillToTheFirstEntryAndRankedListsShowTheirFirstRows) {
    // The fill is the entry's share of the first one, 6 of 12 being one half.
    EXPECT_EQ(barFill(6, 12), 0.5);
    EXPECT_EQ(barFill(12, 12), 1.0);
    EXPECT_EQ(barFill(0, 0), 0.0) << "a first entry of 0 leaves every bar empty";
    EXPECT_EQ(barFill(5, 0), 0.0);

    const struct {
        int size, cardLimit;
        std::optional<int> dialogLimit;
        // The values are the rows on the card, whether there are more than that, and the rows of
        // the full list. With 120 entries and limits of 8 and 50 that is 8, true, 50; without a
        // second limit all entries are listed.
        RankedListShape shape;
    } cases[] = {
        {5, 5, std::nullopt, {5, false, 5}}, {6, 5, std::nullopt, {5, true, 6}}, {8, 8, 50, {8, false, 8}},
        {9, 8, 50, {8, true, 9}},            {120, 8, 50, {8, true, 50}},        {60, 8, std::nullopt, {8, true, 60}},
        {0, 8, 50, {0, false, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(rankedListShape(c.size, c.cardLimit, c.dialogLimit), c.shape) << c.size;
}

// The month compared is the salon's, not the device's: at 22:30 UTC on 31 January a salon in
// Kiritimati (UTC+14) is already in February, while the device, in New York, is still in January.
TEST(StatisticsToday, IsTheSalonsDateWhateverTheDevicesZone) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);
    testing_support::ScopedDeviceZone device("America/New_York");
    // Both the clock and the device's zone are fixed, so the result does not depend on where or
    // when the test runs.
    clock.setNow(QDateTime(QDate(2026, 1, 31), QTime(22, 30), Qt::UTC));
    SalonModel::Fields f;
    f.timezone = QStringLiteral("Pacific/Kiritimati");
    EXPECT_EQ(statisticsToday(SalonModel(f)), QDate(2026, 2, 1));
    // Casablanca is one hour ahead of UTC at that moment, so it is 23:30 there and still January.
    EXPECT_EQ(statisticsToday(std::nullopt), QDate(2026, 1, 31)) << "Casablanca without a salon";

    // One visit on each side of the month boundary. With the device's date both months would shift
    // by one, and the 300 would no longer be this month's revenue.
    const QList<AppointmentModel> visits = period({{at(2, 1, 1), "completed", 300}, {at(1, 30), "completed", 200}});
    const StatisticsFigures figures = computeStatisticsFigures(visits, {}, SalonModel(f), statisticsToday(SalonModel(f)));
    EXPECT_EQ(figures.monthRevenue, 300);
    EXPECT_EQ(figures.previousRevenue, 200);
    // From 200 to 300 is a rise of half, so 50.
    EXPECT_EQ(figures.change, 50);
}

}  // namespace
