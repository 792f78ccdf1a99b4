// The cloud backend against the official emulator on loopback, beside the embedded backend
// with the same data: a committed appointment reaching a listening agenda in another client
// (median and 95th percentile), and the agenda query of one salon and one day.
// Argument 0: embedded backend; 1: cloud backend on the emulator.
#include "bench/appointment_bench_data.h"
#include "emulator.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/remote/remote_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <random>

namespace {

using namespace firestore;
using bench::await;
using bench::dayStart;
using bench::kFirstDay;
using bench::salonId;
using firestore::remote::testing::Emulator;

// Over 50 salons and 365 days this is about 0.55 appointment per salon and day, so an agenda holds
// few documents or none. Keep it a multiple of 500: seed() writes whole batches of that size.
constexpr int kAppointments = 10'000;
constexpr int kSalons = 50;
constexpr int kDays = 365;
const QString kProject = QStringLiteral("corvane-bench");

Map appointment(std::mt19937& rng, int salon) {
    // One of 24 half-hour starts: 0 gives 08:00, 23 gives 19:30.
    const QDateTime start = kFirstDay.addDays(int(rng() % kDays)).addSecs(8 * 3600 + int(rng() % 24) * 1800);
    return {
        {"salonId", salonId(salon)},
        {"clientId", QStringLiteral("client%1").arg(rng() % 20000)},
        {"serviceName", "Coupe femme"},
        {"price", 80.0 + double(rng() % 40) * 5},
        {"dateTime", Timestamp::fromDateTime(start)},
        {"status", "upcoming"},
    };
}

// The fixed generator seed gives both backends identical appointments, 200 per salon through i %
// kSalons. Each batch of 500 is committed before the next is built.
void seed(Firestore& db) {
    std::mt19937 rng(42);
    for (int first = 0; first < kAppointments; first += 500) {
        WriteBatch batch = db.batch();
        for (int i = first; i < first + 500; ++i) {
            batch.set(db.doc(QStringLiteral("appointments/appt%1").arg(i, 6, 10, QLatin1Char('0'))), appointment(rng, i % kSalons));
        }
        await(batch.commit());
    }
}

// Every call builds a backend of its own, so that two calls give two separate clients. Null when
// there is no emulator to reach.
std::shared_ptr<Backend> emulatorBackend() {
    const Emulator* emulator = Emulator::shared();
    if (!emulator) return nullptr;
    remote::RemoteOptions options;
    options.projectId = kProject;
    options.endpoint = emulator->host();
    options.plaintext = true;
    auto backend = std::make_shared<remote::RemoteBackend>(options);
    // The emulator takes the token "owner" as an administrator's, which keeps security rules out
    // of the measurement.
    backend->setIdToken(QStringLiteral("owner"));
    return backend;
}

// Two clients of one seeded database, made once per backend for the whole run.
struct World {
    // A null writer marks a world that is not set up yet.
    std::unique_ptr<Firestore> writer, reader;
};
// The benchmark's argument is the index into worlds, so only 0 and 1 are valid. Without an
// emulator it returns null and leaves the world unset, and the caller must skip.
World* world(benchmark::State& state) {
    static World worlds[2];
    World& w = worlds[state.range(0)];
    if (!w.writer) {
        if (state.range(0) == 0) {
            w.writer = Firestore::inMemory();
            // The data in memory belongs to the backend, so the reader has to share the writer's
            // to see its commits.
            w.reader = std::make_unique<Firestore>(w.writer->backend());
        } else {
            auto a = emulatorBackend(), b = emulatorBackend();
            if (!a) return nullptr;
            Emulator::shared()->reset(kProject);
            w.writer = std::make_unique<Firestore>(a);
            w.reader = std::make_unique<Firestore>(b);
        }
        seed(*w.writer);
    }
    return &w;
}

// The day is half-open: an appointment at the next midnight belongs to the next day only.
Query agenda(const Firestore& db, int salon, int day) {
    return db.collection("appointments")
        .where("salonId", Op::Equal, salonId(salon))
        .where("dateTime", Op::GreaterOrEqual, dayStart(day))
        .where("dateTime", Op::Less, dayStart(day + 1));
}

void skipWithoutEmulator(benchmark::State& state) {
    state.SkipWithError(("no emulator: " + Emulator::unavailableReason().toStdString()).c_str());
}

void BM_AgendaQuery(benchmark::State& state) {
    World* w = world(state);
    if (!w) return skipWithoutEmulator(state);
    int n = 0;
    size_t found = 0;
    for (auto _ : state) {
        // Salon and day move together, so 3,650 different pairs pass before one repeats: n = 10
        // asks for salon 10 and day 370 % 365 = 5.
        found += await(agenda(*w->reader, n % kSalons, (n * 37) % kDays).get()).size();
        ++n;
    }
    state.counters["docs_per_query"] = double(found) / double(n);
}
BENCHMARK(BM_AgendaQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CommitReachesListenerOfAnotherClient(benchmark::State& state) {
    World* w = world(state);
    if (!w) return skipWithoutEmulator(state);
    const int salon = 7, day = 200;
    const DocumentReference ref = w->writer->doc("appointments/bench");
    // 36000 seconds put the appointment at 10 hours into the day, inside the agenda listened to
    // below. Writing the whole document also replaces the last status of an earlier run.
    await(ref.set({{"salonId", salonId(salon)}, {"dateTime", Timestamp{dayStart(day).seconds + 36000, 0}}, {"status", "upcoming"}}));
    int round = 0;
    QString seen;
    // Declared after seen, which its callback writes to, so that it is destroyed first.
    const async::Subscription view = agenda(*w->reader, salon, day).snapshots().subscribe([&](const QuerySnapshot& snap) {
        for (const DocumentSnapshot& d : snap.docs()) {
            if (d.id() == QLatin1String("bench")) seen = d.get("status").toString();
        }
    });
    while (seen.isEmpty()) QCoreApplication::processEvents();
    std::vector<double> latencies;
    for (auto _ : state) {
        const QString status = QStringLiteral("round%1").arg(++round);
        QElapsedTimer timer;
        timer.start();
        // The time runs until the commit is acknowledged and the listener has the new status,
        // whichever comes last. A status new to each round keeps an older snapshot from ending the
        // wait.
        await(ref.update({{"status", status}}));
        while (seen != status) QCoreApplication::processEvents();
        latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    // With 200 sorted latencies the median is read at index 100 and the 95th percentile at index
    // 190.
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p95_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
}
// The fixed count gives both percentiles 200 samples on either backend.
BENCHMARK(BM_CommitReachesListenerOfAnotherClient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, since they wait for snapshots by processing its
    // events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
