// The document database's budgets with 100,000 appointments over 50 salons and 3 years:
// the agenda query of one salon and one day (also the first one after opening), one committed
// appointment delivered to 20 open listeners, a month counted, and the opening of the store (with
// its peak memory). Each beside its floor measured in the same run: leveldb reading the store
// for the opening, an ordered array in memory for the queries.
#include "bench/appointment_bench_data.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/firestore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <leveldb/db.h>
#include <malloc.h>
#include <qcoro/qcorotask.h>
#include <random>

namespace {

using namespace firestore;
using bench::await;
using bench::dayStart;
using bench::kFirstDay;
using bench::salonId;

constexpr int kAppointments = 100'000;
constexpr int kSalons = 50;
constexpr int kDays = 3 * 365;

Map appointment(std::mt19937& rng, int salon) {
    static const char* const services[] = {"Coupe femme", "Brushing", "Coloration", "Manucure", "Soin visage"};
    static const char* const statuses[] = {"upcoming", "completed", "completed", "cancelled"};
    const int day = int(rng() % kDays);
    const int slot = int(rng() % 24);  // 08:00 to 19:30, every half hour
    const QDateTime start = kFirstDay.addDays(day).addSecs(8 * 3600 + slot * 1800);
    return {
        {"salonId", salonId(salon)},
        {"salonName", QStringLiteral("Salon %1").arg(salon)},
        {"clientId", QStringLiteral("client%1").arg(rng() % 20000)},
        {"serviceName", services[rng() % 5]},
        {"price", 80.0 + double(rng() % 40) * 5},
        {"durationMinutes", int64_t(30 + (rng() % 4) * 15)},
        {"dateTime", Timestamp::fromDateTime(start)},
        {"createdAt", Timestamp::fromDateTime(start.addDays(-int(rng() % 20)))},
        {"status", statuses[rng() % 4]},
        {"assignedMemberId", QStringLiteral("member%1").arg(rng() % 6)},
        {"assignedMemberName", QStringLiteral("Membre %1").arg(rng() % 6)},
    };
}

void seed(Firestore& db) {
    std::mt19937 rng(42);
    for (int first = 0; first < kAppointments; first += 500) {
        WriteBatch batch = db.batch();
        for (int i = first; i < first + 500; ++i) {
            batch.set(db.doc(QStringLiteral("appointments/appt%1").arg(i, 6, 10, QLatin1Char('0'))),
                      appointment(rng, i % kSalons));
        }
        await(batch.commit());
    }
}

Query agenda(const Firestore& db, int salon, int day, int days = 1) {
    return db.collection("appointments")
        .where("salonId", Op::Equal, salonId(salon))
        .where("dateTime", Op::GreaterOrEqual, dayStart(day))
        .where("dateTime", Op::Less, dayStart(day + days));
}

// One store of 100,000 appointments on disk, written once for the whole run, and used once by
// the agenda as a user's store would have been.
const QString& storeFolder() {
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString f = dir.filePath("store");
        auto db = Firestore::openEmbedded(f);
        seed(*db);
        await(agenda(*db, 0, 0).get());
        return f;
    }();
    return folder;
}

// The same appointments as an ordered array in memory: (salon, time, id) as a query's floor.
struct MemoryRow {
    QString salonId;
    Timestamp at;
    QString id;
    bool operator<(const MemoryRow& o) const {
        if (salonId != o.salonId) return salonId < o.salonId;
        if (at != o.at) return at < o.at;
        return id < o.id;
    }
};
const std::vector<MemoryRow>& memoryRows() {
    static const std::vector<MemoryRow> rows = [] {
        auto db = Firestore::openEmbedded(storeFolder());
        std::vector<MemoryRow> out;
        for (const DocumentSnapshot& d : await(db->collection("appointments").get()).docs()) {
            out.push_back({d.get("salonId").toString(), d.get("dateTime").toTimestamp(), d.id()});
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return rows;
}

double kibFromStatus(const char* key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

void BM_OpenStore(benchmark::State& state) {
    const QString folder = storeFolder();
    std::unique_ptr<Firestore> db;
    double peak = 0, resident = 0, loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();  // closing the previous one is not part of opening
        db.reset();
        malloc_trim(0);  // hands freed memory back, so that the figures below are the store's
        const double before = kibFromStatus("VmRSS:");
        QFile clear("/proc/self/clear_refs");  // resets the peak to what is resident now
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        state.ResumeTiming();
        db = Firestore::openEmbedded(folder);
        benchmark::DoNotOptimize(db->embedded()->documentCount());
        resident = kibFromStatus("VmRSS:");
        peak = kibFromStatus("VmHWM:");
        loaded = resident - before;
    }
    state.counters["peak_MiB"] = peak / 1024;
    state.counters["resident_MiB"] = resident / 1024;
    state.counters["store_MiB"] = loaded / 1024;
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of an opening: leveldb reading every key and value of the same store, nothing kept.
void BM_OpenStoreLimitRawIteration(benchmark::State& state) {
    const std::string folder = storeFolder().toStdString();
    for (auto _ : state) {
        leveldb::DB* raw = nullptr;
        if (!leveldb::DB::Open(leveldb::Options(), folder, &raw).ok()) return state.SkipWithError("cannot open the store");
        std::unique_ptr<leveldb::DB> db(raw);
        leveldb::ReadOptions options;
        options.fill_cache = false;
        std::unique_ptr<leveldb::Iterator> it(db->NewIterator(options));
        size_t bytes = 0;
        for (it->SeekToFirst(); it->Valid(); it->Next()) bytes += it->key().size() + it->value().size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_OpenStoreLimitRawIteration)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first agenda query after the store was opened: its index was built while the store opened.
void BM_FirstAgendaQueryAfterOpening(benchmark::State& state) {
    std::unique_ptr<Firestore> db;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        db = Firestore::openEmbedded(storeFolder());
        state.ResumeTiming();
        benchmark::DoNotOptimize(await(agenda(*db, n % kSalons, (n * 37) % kDays).get()).size());
        ++n;
    }
}
BENCHMARK(BM_FirstAgendaQueryAfterOpening)->Unit(benchmark::kMicrosecond)->Iterations(5);

// The floor of a query: the same day of the same salon found in the ordered array in memory.
void BM_AgendaQueryLimitMemoryRange(benchmark::State& state) {
    const std::vector<MemoryRow>& rows = memoryRows();
    int n = 0;
    for (auto _ : state) {
        const QString salon = salonId(n % kSalons);
        const int day = (n * 37) % kDays;
        const auto first = std::lower_bound(rows.begin(), rows.end(), MemoryRow{salon, dayStart(day), QString()});
        const auto last = std::lower_bound(first, rows.end(), MemoryRow{salon, dayStart(day + 1), QString()});
        std::vector<const MemoryRow*> found;
        for (auto it = first; it != last; ++it) found.push_back(&*it);
        benchmark::DoNotOptimize(found.data());
        ++n;
    }
}
BENCHMARK(BM_AgendaQueryLimitMemoryRange)->Unit(benchmark::kMicrosecond);

// A month's count of one salon, without reading the documents to the caller.
void BM_CountOfAMonth(benchmark::State& state) {
    auto db = Firestore::openEmbedded(storeFolder());
    int n = 0;
    int64_t counted = 0;
    for (auto _ : state) {
        counted += await(agenda(*db, n % kSalons, (n * 30) % (kDays - 30), 30).count());
        ++n;
    }
    state.counters["docs_per_count"] = double(counted) / double(n);
}
BENCHMARK(BM_CountOfAMonth)->Unit(benchmark::kMicrosecond);

void BM_CountOfAMonthLimitMemoryRange(benchmark::State& state) {
    const std::vector<MemoryRow>& rows = memoryRows();
    int n = 0;
    for (auto _ : state) {
        const QString salon = salonId(n % kSalons);
        const int day = (n * 30) % (kDays - 30);
        const auto first = std::lower_bound(rows.begin(), rows.end(), MemoryRow{salon, dayStart(day), QString()});
        const auto last = std::lower_bound(first, rows.end(), MemoryRow{salon, dayStart(day + 30), QString()});
        benchmark::DoNotOptimize(std::distance(first, last));
        ++n;
    }
}
BENCHMARK(BM_CountOfAMonthLimitMemoryRange)->Unit(benchmark::kMicrosecond);

void BM_AgendaQuery(benchmark::State& state) {
    auto db = Firestore::openEmbedded(storeFolder());
    await(agenda(*db, 0, 0).get());  // the salon index is built by the first query
    int n = 0;
    size_t found = 0;
    for (auto _ : state) {
        const QuerySnapshot snap = await(agenda(*db, n % kSalons, (n * 37) % kDays).get());
        found += snap.size();
        ++n;
    }
    state.counters["docs_per_query"] = double(found) / double(n);
}
BENCHMARK(BM_AgendaQuery)->Unit(benchmark::kMicrosecond);

void BM_CommitToTwentyListeners(benchmark::State& state) {
    auto db = Firestore::openEmbedded(storeFolder());
    const int salon = 7, day = 400;
    const DocumentReference ref = db->doc("appointments/bench");
    await(ref.remove());  // left by an earlier run of this function on the same store
    // Twenty views of the salon, over ranges of 1 to 20 days that all hold the changed one.
    int deliveries = 0;
    std::vector<async::Subscription> views;
    for (int i = 0; i < 20; ++i) {
        views.push_back(agenda(*db, salon, day - i, i + 1).snapshots().subscribe([&](const QuerySnapshot&) { ++deliveries; }));
    }
    while (deliveries < 20) QCoreApplication::processEvents();
    const Timestamp at = Timestamp{dayStart(day).seconds + 10 * 3600, 0};
    await(ref.set({{"salonId", salonId(salon)}, {"dateTime", at}, {"status", "upcoming"}}));
    while (deliveries < 40) QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        deliveries = 0;
        auto write = ref.update({{"status", ++round % 2 ? "confirmed" : "upcoming"}});
        while (deliveries < 20) QCoreApplication::processEvents();
        await(std::move(write));
    }
}
BENCHMARK(BM_CommitToTwentyListeners)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
