// The figures of the statistics screen over a year of a busy salon, 50,000 appointments and
// 5,000 orders, worked out anew as on every change of an input (budget: 20 ms); and the load of
// one month of the finances screen (the revenue of its completed appointments and its charges)
// for a salon with 100,000 appointments stored on the embedded store, on disk (budget: 20 ms).
#include "app/core/services/month_finances.h"
#include "app/core/utils/statistics_figures.h"
#include "bench/appointment_bench_data.h"
#include "platform/firestore/firestore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace firestore;

// Fixed rather than read from the clock: the appointments are dated back from this day and the
// figures are computed as of it, so a run does not depend on its date.
const QDate kToday(2026, 3, 18);

// The generator has a constant seed, so repeated runs of one build measure the same records.
// Adding, removing or reordering a draw changes the records after it, and so the workload.
QList<AppointmentModel> yearOfAppointments() {
    static const char* const services[] = {"Coupe femme", "Brushing", "Coloration", "Manucure", "Soin visage",
                                           "Épilation jambes", "Maquillage", "Pose gel"};
    // The repeated entry is a weight: about three in five appointments are completed, one in five
    // cancelled and one in five upcoming.
    static const char* const statuses[] = {"completed", "completed", "completed", "cancelled", "upcoming"};
    std::mt19937 rng(11);
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QList<AppointmentModel> list;
    for (int i = 0; i < 50'000; ++i) {
        AppointmentModel::Fields f;
        f.id = QStringLiteral("a%1").arg(i);
        // Both bounds of a draw are included, so the days run from 18 March 2025 to 18 March 2026,
        // on the hour from 9 to 19.
        f.dateTime = QDateTime(kToday.addDays(-between(0, 365)), QTime(between(9, 19), 0), Qt::UTC);
        f.status = QString::fromLatin1(statuses[between(0, 4)]);
        f.price = 80 + 5 * between(0, 40);
        f.serviceName = QString::fromUtf8(services[between(0, 7)]);
        const int client = between(0, 6000);
        // Covers the three kinds of client id: a draw of 120 gives a null id, 750 gives "walk-in"
        // and 4200 gives "c4200".
        f.clientId = client < 500 ? QString() : client < 1000 ? QStringLiteral("walk-in") : QStringLiteral("c%1").arg(client);
        // About a quarter go without a name. The name comes from the draw, not the id, so draw 120
        // can be "Cliente 120" with no id.
        if (between(0, 3) > 0) f.clientName = QStringLiteral("Cliente %1").arg(client);
        if (between(0, 9) > 0) f.assignedMemberName = QStringLiteral("Membre %1").arg(between(0, 11));
        list.append(AppointmentModel(f));
    }
    // Newest first. The sort is not stable, so appointments at the same hour come in no guaranteed
    // order.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.dateTime() > b.dateTime(); });
    return list;
}

// Has its own generator, so changing the draws here leaves the appointments as they were.
QList<OrderModel> orders() {
    static const char* const statuses[] = {"pending", "confirmed", "delivered", "delivered", "cancelled"};
    std::mt19937 rng(12);
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    QList<OrderModel> list;
    for (int i = 0; i < 5'000; ++i) {
        OrderModel::Fields f;
        f.id = QStringLiteral("o%1").arg(i);
        f.status = QString::fromLatin1(statuses[between(0, 4)]);
        f.deliveryMethod = between(0, 1) ? QStringLiteral("pickup") : QStringLiteral("delivery");
        // The start value is drawn once, giving each order one to four items.
        for (int n = between(1, 4); n > 0; --n)
            f.items.append(OrderItem({{}, QStringLiteral("Produit %1").arg(between(0, 80)), double(between(20, 300)), between(1, 3)}));
        f.totalPrice = 300;
        f.deliveryFee = 30;
        list.append(OrderModel(f));
    }
    return list;
}

void BM_StatisticsFiguresOfAYear(benchmark::State& state) {
    // Static because the framework may call this function several times while it settles the
    // iteration count; the lists are built on the first call, outside the timed loop.
    static const QList<AppointmentModel> appointments = yearOfAppointments();
    static const QList<OrderModel> shop = orders();
    SalonModel::Fields salon;
    salon.id = QStringLiteral("s1");
    const std::optional<SalonModel> owner = SalonModel(salon);
    for (auto _ : state) {
        StatisticsFigures f = computeStatisticsFigures(appointments, shop, owner, kToday);
        // Keeps the compiler from dropping a computation whose result is not otherwise used.
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_StatisticsFiguresOfAYear)->Unit(benchmark::kMillisecond);

// 100,000 appointments of one salon over three years, and twenty charges a month.
void seed(Firestore& db) {
    std::mt19937 rng(42);
    const auto between = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    static const char* const statuses[] = {"upcoming", "completed", "completed", "cancelled"};
    const QDateTime first(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    // The inner loop does not clamp its end, so the total must stay a multiple of 500.
    for (int batchStart = 0; batchStart < 100'000; batchStart += 500) {
        WriteBatch batch = db.batch();
        for (int i = batchStart; i < batchStart + 500; ++i) {
            // Day offsets 0 to 1094 reach 30 December 2026, as 2024 is a leap year.
            const QDateTime at = first.addDays(between(0, 3 * 365 - 1)).addSecs(3600 * between(9, 19));
            batch.set(db.doc(QStringLiteral("appointments/a%1").arg(i)),
                      Map{{"salonId", "s1"},
                          {"clientId", QStringLiteral("c%1").arg(between(0, 20000))},
                          {"serviceName", "Coupe"},
                          {"price", 80.0 + 5 * between(0, 40)},
                          {"dateTime", Timestamp::fromDateTime(at)},
                          {"createdAt", Timestamp::fromDateTime(at.addDays(-3))},
                          {"status", statuses[between(0, 3)]}});
        }
        bench::await(batch.commit());
    }
    // 24 months of 20 charges make 480 writes, which fit in one batch of 500; more months or
    // charges may need splitting as above.
    WriteBatch charges = db.batch();
    // Month 13 becomes February 2025: 13 % 12 + 1 = 2 and 2024 + 13 / 12 = 2025.
    for (int month = 0; month < 24; ++month)
        for (int n = 0; n < 20; ++n)
            charges.set(db.doc(QStringLiteral("charges/m%1n%2").arg(month).arg(n)),
                        Map{{"salonId", "s1"},
                            {"label", "Loyer"},
                            {"category", "Fixe"},
                            {"type", "Loyer"},
                            {"amount", 100.0},
                            {"month", int64_t(month % 12 + 1)},
                            {"year", int64_t(2024 + month / 12)},
                            {"createdAt", Timestamp::fromDateTime(first.addDays(month * 30 + n))}});
    bench::await(charges.commit());
}

void BM_FinancesMonthOfASalonWith100000Appointments(benchmark::State& state) {
    // Declared before the store, so the store is closed before its folder is deleted.
    QTemporaryDir dir;
    auto db = Firestore::openEmbedded(dir.filePath("store"));
    seed(*db);
    ScopedFirestore scoped(*db);
    bench::await(loadMonthFinances(QStringLiteral("s1"), {2025, 6}));  // the indexes are built by the first query
    int n = 0;
    size_t charges = 0;
    double revenue = 0;
    for (auto _ : state) {
        // Year and month advance together: January 2024, February 2025, March 2024 and so on to
        // December 2025, then again. These twelve months all lie within the seeded charges.
        const MonthFinances month = bench::await(loadMonthFinances(QStringLiteral("s1"), {2024 + n % 2, 1 + n % 12}));
        charges += size_t(month.charges.size());
        revenue += month.revenue;
        ++n;
    }
    // Averages over the iterations; each month visited was seeded with 20 charges, which makes a
    // wrong load visible.
    state.counters["charges_per_month"] = double(charges) / n;
    state.counters["revenue_per_month"] = revenue / n;
}
BENCHMARK(BM_FinancesMonthOfASalonWith100000Appointments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever remains is a mistyped option
    // and ends the run before the long seeding.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
