// One keystroke in the appointment list's search over a period of 20,000 appointments: the
// filter, the order, the list model's new rows and the paint of the visible rows in the offscreen
// window that follows. Budget: 16 ms, one frame.
#include "app/core/models/periods.h"
#include "app/core/providers/appointments_providers.h"
#include "app/ui/appointments/appointments_screen.h"
#include "bench/screen_bench_world.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <random>

namespace {

using bench::ScreenBenchWorld;

constexpr int kAppointments = 20'000;

void seedYear(ScreenBenchWorld& world) {
    static const char* const firstNames[] = {"Amina", "Sara", "Leila", "Fatima Zahra", "Hind", "Meryem", "Yasmine",
                                             "Kenza", "Ghita", "Houda", "Nadia", "Samira", "Zineb", "Camille"};
    static const char* const lastNames[] = {"Bennani", "El Idrissi", "Alaoui", "Tazi", "Berrada", "Chraibi",
                                            "Lahlou", "Benjelloun", "Fassi", "Amrani", "Sebti", "Martin"};
    static const char* const services[] = {"Coupe femme", "Brushing", "Coloration racines", "Manucure",
                                           "Soin du visage", "Massage relaxant", "Épilation sourcils"};
    static const char* const statuses[] = {"upcoming", "completed", "completed", "cancelled"};
    std::mt19937 rng(11);
    // Midnight UTC of the current day: under the fixed seed the offsets repeat from run to run,
    // while the dates move with the calendar to stay in a period that ends now.
    const QDateTime today(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::UTC);
    std::vector<std::pair<QString, firestore::Map>> documents;
    for (int i = 0; i < kAppointments; ++i) {
        // From 0 to 329 days back, at half-hour steps from 09:00 to 18:30. The benchmark waits for
        // exactly 20,000 rows, so a start outside the chosen period would keep it from beginning.
        const QDateTime start = today.addDays(-int(rng() % 330)).addSecs(9 * 3600 + int(rng() % 20) * 1800);
        const QString id = QStringLiteral("appointments/a%1").arg(i, 5, 10, QLatin1Char('0'));
        // Drawn once and reused for the id, the name and the phone, so a client keeps them across
        // appointments. Client 17 gets first name 17 % 14 = 3 and last name 17 % 12 = 5; the pairs
        // repeat after 84 clients, so one name can stand for several.
        const int client = int(rng() % 3000);
        documents.push_back({id,
                             {{"salonId", "s1"},
                              {"clientId", QStringLiteral("client%1").arg(client)},
                              {"serviceName", QString::fromUtf8(services[rng() % 7])},
                              {"price", 80.0 + double(rng() % 40) * 5},
                              {"durationMinutes", int64_t(30 + (rng() % 4) * 15)},
                              {"dateTime", firestore::Timestamp::fromDateTime(start)},
                              {"createdAt", firestore::Timestamp::fromDateTime(start.addDays(-3))},
                              {"status", statuses[rng() % 4]},
                              {"assignedMemberId", QStringLiteral("m%1").arg(rng() % 6)},
                              {"assignedMemberName", QStringLiteral("Membre %1").arg(rng() % 6)}}});
        documents.push_back({id + QStringLiteral("/private/contact"),
                             {{"clientName", QString::fromUtf8(firstNames[client % 14]) + QLatin1Char(' ') +
                                                 QString::fromUtf8(lastNames[client % 12])},
                              {"clientPhone", QStringLiteral("+2126%1").arg(10000000 + client)}}});
    }
    world.write(documents);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Adds 1 for a paint event and 0 for another kind, before the widget handles it.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Types one key into the field: a character, or a backspace when `text` is empty.
void press(QLineEdit* field, const QString& text) {
    // Qt's key codes for Latin letters are those of the capitals: "s" sends 83, the code of S. The
    // field inserts `text`; a backspace has none and works by its key code.
    const int key = text.isEmpty() ? int(Qt::Key_Backspace) : int(text.at(0).toUpper().unicode());
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent() delivers at once, so what the field does directly on the key has happened when
    // press() returns.
    QCoreApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &up);
}

void BM_AppointmentSearchKeystroke(benchmark::State& state) {
    ScreenBenchWorld world;
    seedYear(world);
    // Chosen before the screen is built, so the screen starts on this period.
    world.container.set(appointmentsPeriodProvider, AppointmentsPeriod::lastYear);
    auto* screen = new AppointmentsScreen(world.container);
    world.window.setCentralWidget(screen);
    if (!ScreenBenchWorld::serveUntil([&] { return screen->rows().rowCount() == kAppointments; })) {
        state.SkipWithError("the period never arrived");
        return;
    }
    const PaintCounter list(screen->list()->viewport());
    // Typing names and services and taking them back, one key at a time.
    const QString typed[] = {QStringLiteral("sara"), QStringLiteral("coupe"), QStringLiteral("ben")};
    // The three words give 12 letters and 12 backspaces, 24 keys in all, and each word is fully
    // taken back before the next begins.
    QStringList keys;
    for (const QString& word : typed) {
        for (const QChar c : word) keys << QString(c);
        // An empty string is the sign for a backspace in press().
        for (qsizetype i = 0; i < word.size(); ++i) keys << QString();
    }
    int n = 0;
    qint64 shown = 0, paintNs = 0;
    QElapsedTimer paint;
    for (auto _ : state) {
        press(screen->searchField(), keys.at(n++ % keys.size()));
        // The repaint the keystroke asked for, if the visible rows changed.
        paint.start();
        // Handles whatever is queued, so paint_ms is the time of this whole step and not only of
        // the list's paint. It is part of the iteration's time as well.
        QCoreApplication::processEvents();
        paintNs += paint.nsecsElapsed();
        // Summed after each key, so rows_shown is the average length of the filtered list over the
        // typing cycle.
        shown += screen->rows().rowCount();
    }
    state.counters["paint_ms"] = double(paintNs) / 1e6 / n;
    state.counters["rows_shown"] = double(shown) / double(n);
    state.counters["paints_per_key"] = double(list.paints) / double(n);
    state.counters["period_rows"] = kAppointments;
}
// 480 is 20 rounds of the 24 keys, so each key weighs the same in the averages; other words may
// call for another count.
BENCHMARK(BM_AppointmentSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(480);

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
