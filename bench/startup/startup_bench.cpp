// Time from process start to the first painted sign-in screen.
//
// Each iteration starts this program again as a child ("--child"), which starts the application
// the way the desktop host does (application object, main window, the application's entry
// point) over a scratch data folder, and prints one line once the sign-in screen has been
// painted. The time measured is from starting the child to reading that line: process start,
// library loading, start-up, version check, identity state and the first paint. The data folder
// is kept between iterations, so the runs after the first are warm, as a user's start is.
#include "app/app_main.h"
#include "app/screens/login_screen.h"
#include "platform/channel/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

const char* const kPaintedLine = "painted";

// Reports once, right after the first paint of anything inside the sign-in screen.
class FirstPaintProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint && insideLoginScreen(watched)) {
            m_done = true;
            QTimer::singleShot(0, [] {
                std::printf("%s\n", kPaintedLine);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    static bool insideLoginScreen(QObject* o) {
        for (; o; o = o->parent())
            if (qobject_cast<LoginScreen*>(o)) return true;
        return false;
    }
    bool m_done = false;
};

int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("corvane-desktop"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    FirstPaintProbe probe;
    app.installEventFilter(&probe);
    channel::Registry registry;
    QMainWindow window;
    corvaneAppMain(&window, &registry);
    return app.exec();
}

void BM_StartToFirstPaintedSignIn(benchmark::State& state) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.remove(QStringLiteral("CORVANE_DATA_DIR"));
    env.remove(QStringLiteral("CORVANE_SETTINGS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
    const QString self = QCoreApplication::applicationFilePath();

    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer timer;
        timer.start();
        child.start(self, {QStringLiteral("--child")});
        bool painted = false;
        while (!painted && child.waitForReadyRead(10000))
            painted = child.readAllStandardOutput().contains(kPaintedLine);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        child.waitForFinished(5000);
        if (!painted) {
            state.SkipWithError("the sign-in screen was never painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToFirstPaintedSignIn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
