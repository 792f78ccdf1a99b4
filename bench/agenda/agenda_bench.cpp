// Switching the agenda's day for a salon with 20 active members and 100,000 stored appointments
// (about 90 a day over three years): the day's query with the clients' contacts, the layout of
// the columns and lanes, and the paint of the visible grid in the offscreen window that follows.
// Budget: 16 ms, one frame.
#include "app/core/providers/agenda_providers.h"
#include "app/ui/agenda/agenda_grid.h"
#include "app/ui/agenda/agenda_header.h"
#include "app/ui/agenda/agenda_screen.h"
#include "bench/screen_bench_world.h"

#include <random>

namespace {

using bench::await;
using bench::kFirstDay;
using bench::ScreenBenchWorld;

constexpr int kMembers = 20;
constexpr int kAppointments = 100'000;
constexpr int kDays = 3 * 365;

void seedSalon(ScreenBenchWorld& world) {
    // Holds 20 members and two documents for each appointment, 200,020 in total, handed over in a
    // single write.
    std::vector<std::pair<QString, firestore::Map>> documents;
    for (int m = 0; m < kMembers; ++m) {
        documents.push_back({QStringLiteral("salons/s1/teamMembers/m%1").arg(m, 2, 10, QLatin1Char('0')),
                             {{"salonId", "s1"},
                              {"name", QStringLiteral("Membre %1").arg(m, 2, 10, QLatin1Char('0'))},
                              {"isActive", true}}});
    }
    // A fixed seed gives the same salon on each run. The draws are taken in sequence, so adding or
    // moving one changes the values that follow.
    std::mt19937 rng(7);
    static const char* const services[] = {"Coupe femme", "Brushing", "Coloration", "Manucure", "Soin visage"};
    static const char* const statuses[] = {"upcoming", "completed", "completed", "cancelled"};
    for (int i = 0; i < kAppointments; ++i) {
        // Half-hour slots from 08:00; the last is 23 * 1800 s later, at 19:30.
        const QDateTime start = kFirstDay.addDays(int(rng() % kDays)).addSecs(8 * 3600 + int(rng() % 24) * 1800);
        // Drawn once, so that the id and the name below belong to the same member.
        const int member = int(rng() % kMembers);
        const QString id = QStringLiteral("appointments/a%1").arg(i, 6, 10, QLatin1Char('0'));
        documents.push_back({id,
                             {{"salonId", "s1"},
                              {"clientId", QStringLiteral("client%1").arg(rng() % 2000)},
                              {"serviceName", services[rng() % 5]},
                              {"price", 80.0 + double(rng() % 40) * 5},
                              {"durationMinutes", int64_t(30 + (rng() % 5) * 15)},
                              {"dateTime", firestore::Timestamp::fromDateTime(start)},
                              {"createdAt", firestore::Timestamp::fromDateTime(start.addDays(-3))},
                              {"status", statuses[rng() % 4]},
                              {"assignedMemberId", QStringLiteral("m%1").arg(member, 2, 10, QLatin1Char('0'))},
                              {"assignedMemberName", QStringLiteral("Membre %1").arg(member, 2, 10, QLatin1Char('0'))}}});
        // The contact is a document of its own under the appointment, so the client's name and
        // phone are absent from the appointment itself.
        documents.push_back({id + QStringLiteral("/private/contact"),
                             {{"clientName", QStringLiteral("Cliente %1").arg(i % 2000)},
                              {"clientPhone", QStringLiteral("+2126%1").arg(10000000 + i)}}});
    }
    world.write(documents);
}

// The day whose blocks the grid showed when it was last painted.
class PaintedDay : public QObject {
public:
    explicit PaintedDay(AgendaGrid* grid) : m_grid(grid) { grid->installEventFilter(this); }
    QDate day;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter runs before the grid handles the event, so this notes the day the grid is
        // about to draw. A paint with no blocks leaves `day` as it was, so an empty grid does not
        // count as the new day.
        if (event->type() == QEvent::Paint && !m_grid->day().blocks.empty())
            day = m_grid->day().blocks.front().appointment.dateTime().date();
        // False lets the event go on to the grid, which still has to paint.
        return false;
    }

private:
    AgendaGrid* m_grid;
};

void BM_AgendaSwitchDay(benchmark::State& state) {
    ScreenBenchWorld world;
    seedSalon(world);
    auto* screen = new AgendaScreen(world.container);
    world.window.setCentralWidget(screen);
    // Waiting for the 20 names here keeps the team's loading out of the timed loop.
    if (!ScreenBenchWorld::serveUntil([&] { return screen->header()->shownNames().size() == kMembers; })) {
        state.SkipWithError("the team never arrived");
        return;
    }
    const PaintedDay painted(screen->grid());
    int day = 0;
    size_t blocks = 0;
    qint64 paintNs = 0;
    for (auto _ : state) {
        // Offsets run from 100 to 994 and wrap after 895 days, so the 500 iterations never show a
        // day twice and each step really changes the date.
        const QDate date = kFirstDay.date().addDays(100 + day++ % (kDays - 200));
        world.container.set(agendaSelectedDateProvider, QDateTime(date, QTime(0, 0)));
        // The timed stretch ends once a paint has seen blocks of the chosen date.
        if (!ScreenBenchWorld::serveUntil([&] { return painted.day == date; })) {
            state.SkipWithError("the day was never shown");
            return;
        }
        // What the grid's paint alone takes, apart.
        state.PauseTiming();
        QElapsedTimer paint;
        paint.start();
        // repaint() draws before it returns, where update() would only queue the event and leave
        // the timer nothing to measure.
        screen->grid()->repaint();
        paintNs += paint.nsecsElapsed();
        blocks += screen->grid()->day().blocks.size();
        state.ResumeTiming();
    }
    // `day` has counted the iterations by now; nanoseconds / 1e6 gives milliseconds.
    state.counters["grid_paint_ms"] = double(paintNs) / 1e6 / day;
    state.counters["blocks_per_day"] = double(blocks) / double(day);
    state.counters["columns"] = screen->grid()->day().columnCount();
}
// A fixed count spares the library's trial runs, each of which would seed the salon again.
BENCHMARK(BM_AgendaSwitchDay)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
