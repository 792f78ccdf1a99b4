// The live lists of a busy salon through DatabaseService, over 100,000 appointments: a "dense"
// salon with 60 appointments a day (a year: 21,900, each with its private contact, a third of
// them walk-ins) among 50 salons, and 10,000 client summaries. The first list of a year's
// appointments (contacts read) and the same list after one status change; the first list of the
// client summaries and the list after one summary changed. Each beside its floor measured in the
// same run: the same records copied out of an ordered array in memory. A list arrives through the
// event loop, so its time is the time on the clock, not the processor time of this thread.
#include "app/core/services/database_service.h"
#include "bench/appointment_bench_data.h"
#include "platform/firestore/firestore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace firestore;
using bench::await;
using bench::kFirstDay;

constexpr int kAppointments = 100'000;
constexpr int kDenseDays = 365;
constexpr int kDensePerDay = 60;
constexpr int kSalons = 50;
constexpr int kSummaries = 10'000;
const QString kDense = QStringLiteral("dense");

struct World {
    std::unique_ptr<Firestore> db = Firestore::inMemory();
    ScopedFirestore installed{*db};
    QStringList denseIds;

    World() {
        std::mt19937 rng(42);
        WriteBatch batch = db->batch();
        const auto flush = [&](bool force) {
            if (batch.size() + 2 > Backend::kMaxWritesPerCommit || (force && batch.size())) {
                await(batch.commit());
                batch = db->batch();
            }
        };
        for (int i = 0; i < kAppointments; ++i) {
            const bool dense = i < kDenseDays * kDensePerDay;
            const int day = dense ? i / kDensePerDay : int(rng() % 1095);
            const QDateTime at = kFirstDay.addDays(day).addSecs(8 * 3600 + int(rng() % 24) * 1800);
            const bool walkIn = rng() % 3 == 0;
            const QString id = QStringLiteral("appt%1").arg(i, 6, 10, QLatin1Char('0'));
            const DocumentReference ref = db->doc("appointments/" + id);
            batch.set(ref, {
                               {"salonId", dense ? kDense : bench::salonId(i % kSalons)},
                               {"clientId", walkIn ? QStringLiteral("walk-in") : QStringLiteral("client%1").arg(rng() % 3000)},
                               {"serviceName", "Coupe femme"},
                               {"price", 80.0 + double(rng() % 40) * 5},
                               {"durationMinutes", int64_t(30 + (rng() % 4) * 15)},
                               {"dateTime", Timestamp::fromDateTime(at)},
                               {"createdAt", Timestamp::fromDateTime(at.addDays(-int(rng() % 20)))},
                               {"status", "upcoming"},
                           });
            if (dense) {
                denseIds << id;
                batch.set(ref.collection("private").doc("contact"),
                          {{"clientName", QStringLiteral("Client %1").arg(rng() % 3000)}, {"clientPhone", "+212600000000"}, {"managementToken", id}});
            }
            flush(false);
        }
        for (int i = 0; i < kSummaries; ++i) {
            batch.set(db->doc(QStringLiteral("salons/%1/clientSummaries/c%2").arg(kDense).arg(i, 5, 10, QLatin1Char('0'))),
                      {{"clientId", QStringLiteral("client%1").arg(i)},
                       {"type", i % 3 ? "registered" : "walk-in"},
                       {"clientName", QStringLiteral("Client %1").arg(i)},
                       {"clientPhone", "+212600000000"},
                       {"firstVisit", Timestamp::fromDateTime(kFirstDay)},
                       {"lastVisit", Timestamp::fromDateTime(kFirstDay.addSecs(qint64(rng() % (365 * 86400))))},
                       {"visitCount", int64_t(1 + rng() % 40)},
                       {"totalSpent", double(rng() % 5000)},
                       {"servicesCount", Map{{"Coupe femme", int64_t(1 + rng() % 10)}}}});
            flush(false);
        }
        flush(true);
    }
};

World& world() {
    static World w;
    return w;
}

// Serves the event loop until done() holds.
template <class F>
void serveUntil(F done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <class T>
struct Latest {
    explicit Latest(const async::Stream<T>& stream)
        : subscription(stream.subscribe([this](const T& v) {
              value = v;
              ++count;
          })) {}
    T value;
    int count = 0;
    async::Subscription subscription;
};

async::Stream<QList<AppointmentModel>> yearOfDense(const DatabaseService& service) {
    return service.streamSalonAppointmentsForRange(kDense, kFirstDay, kFirstDay.addDays(kDenseDays));
}

void BM_YearOfAppointmentsFirstList(benchmark::State& state) {
    World& w = world();
    DatabaseService service;
    qsizetype size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseService::clearUserCache();  // every contact read again, as after signing in
        state.ResumeTiming();
        Latest<QList<AppointmentModel>> list(yearOfDense(service));
        serveUntil([&] { return list.count > 0; });
        size = list.value.size();
    }
    state.counters["appointments"] = double(size);
    benchmark::DoNotOptimize(w.denseIds.size());
}
BENCHMARK(BM_YearOfAppointmentsFirstList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearOfAppointmentsAfterOneStatusChange(benchmark::State& state) {
    World& w = world();
    DatabaseService service;
    Latest<QList<AppointmentModel>> list(yearOfDense(service));
    serveUntil([&] { return list.count > 0; });
    // Counted over every run of this function in the process, so that no run writes a status an
    // earlier run wrote (an unchanged document delivers nothing, and the run would wait for ever).
    static int n = 0;
    for (auto _ : state) {
        const int before = list.count;
        const QString id = w.denseIds[(n * 7919) % w.denseIds.size()];
        auto write = service.updateAppointmentStatus(id, QStringLiteral("status%1").arg(++n));  // always a change
        serveUntil([&] { return list.count > before; });
        await(std::move(write));
    }
    state.counters["appointments"] = double(list.value.size());
}
BENCHMARK(BM_YearOfAppointmentsAfterOneStatusChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a list: its records copied out of an ordered array in memory.
void BM_YearOfAppointmentsLimitMemoryRange(benchmark::State& state) {
    world();
    DatabaseService service;
    Latest<QList<AppointmentModel>> list(yearOfDense(service));
    serveUntil([&] { return list.count > 0; });
    const std::vector<AppointmentModel> ordered(list.value.begin(), list.value.end());
    for (auto _ : state) {
        QList<AppointmentModel> copy(ordered.begin(), ordered.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_YearOfAppointmentsLimitMemoryRange)->Unit(benchmark::kMillisecond);

async::Stream<QList<ClientSummaryModel>> summaries(const DatabaseService& service) {
    return service.streamClientSummaries(kDense, std::nullopt);
}

void BM_ClientSummariesFirstList(benchmark::State& state) {
    world();
    DatabaseService service;
    qsizetype size = 0;
    for (auto _ : state) {
        Latest<QList<ClientSummaryModel>> list(summaries(service));
        serveUntil([&] { return list.count > 0; });
        size = list.value.size();
    }
    state.counters["summaries"] = double(size);
}
BENCHMARK(BM_ClientSummariesFirstList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientSummariesAfterOneChange(benchmark::State& state) {
    World& w = world();
    DatabaseService service;
    Latest<QList<ClientSummaryModel>> list(summaries(service));
    serveUntil([&] { return list.count > 0; });
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int before = list.count;
        // A visit: the summary moves to its new place in the list.
        const QString path = QStringLiteral("salons/%1/clientSummaries/c%2").arg(kDense).arg(int(rng() % kSummaries), 5, 10, QLatin1Char('0'));
        auto write = w.db->doc(path).update({{"lastVisit", Timestamp::fromDateTime(kFirstDay.addSecs(qint64(rng() % (365 * 86400))))},
                                             {"visitCount", FieldValue::increment(int64_t(1))}});
        serveUntil([&] { return list.count > before; });
        await(std::move(write));
    }
}
BENCHMARK(BM_ClientSummariesAfterOneChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientSummariesLimitMemoryRange(benchmark::State& state) {
    world();
    DatabaseService service;
    Latest<QList<ClientSummaryModel>> list(summaries(service));
    serveUntil([&] { return list.count > 0; });
    const std::vector<ClientSummaryModel> ordered(list.value.begin(), list.value.end());
    for (auto _ : state) {
        QList<ClientSummaryModel> copy(ordered.begin(), ordered.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_ClientSummariesLimitMemoryRange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
