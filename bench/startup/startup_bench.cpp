// Time from process start to the first painted sign-in screen, and from sign-in to the shell's
// first painted dashboard.
//
// Each iteration starts this program again as a child ("--child"), which starts the application
// the way the desktop host does (application object, main window, the application's entry
// point) over a scratch data folder, and prints one line once the sign-in screen has been
// painted. The time measured is from starting the child to reading that line: process start,
// library loading, start-up, version check, identity state and the first paint. The data folder
// is kept between iterations, so the runs after the first are warm, as a user's start is.
//
// The dashboard figure runs over a demo salon that corvane-admin seeds once with 5,000
// appointments. Its child ("--child-dashboard EMAIL", the password on standard input) signs in
// once the sign-in screen is painted and times, in-process, the span up to the first paint of
// the dashboard showing the week's figures: sign-in, the owner's user record, the shell, and the
// salon's appointments read and counted. It signs out before it ends, so that every run starts
// from the sign-in screen again.
#include "app/ui/app_main.h"
#include "app/ui/dashboard/dashboard_screen.h"
#include "app/ui/login/login_screen.h"
#include "app/core/services/auth_service.h"
#include "app/ui/kit/stat_card.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/channel/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

namespace {

const char* const kPaintedLine = "painted";
const char* const kDashboardLine = "dashboard ";  // followed by the nanoseconds measured
const int kDemoAppointments = 5000;

template <typename Widget>
Widget* enclosing(QObject* o) {
    for (; o; o = o->parent())
        if (auto* widget = qobject_cast<Widget*>(o)) return widget;
    return nullptr;
}

void printLine(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// Reports once, right after the first paint of a widget that `isAwaited` accepts.
class PaintProbe : public QObject {
public:
    PaintProbe(std::function<bool(QObject*)> isAwaited, std::function<void()> onPainted)
        : m_isAwaited(std::move(isAwaited)), m_onPainted(std::move(onPainted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && event->type() == QEvent::Paint && m_isAwaited(watched)) {
            m_done = true;
            QTimer::singleShot(0, m_onPainted);  // once the paint has been done
        }
        return false;
    }

private:
    std::function<bool(QObject*)> m_isAwaited;
    std::function<void()> m_onPainted;
    bool m_done = false;
};

bool insideLoginScreen(QObject* o) { return enclosing<LoginScreen>(o) != nullptr; }

// Inside the dashboard once it shows the week's appointments: the week card's count, 0 until
// the salon's appointments have been read (the card is first shown empty).
bool insideFilledDashboard(QObject* o) {
    const DashboardScreen* dashboard = enclosing<DashboardScreen>(o);
    const auto* week = dashboard ? dashboard->findChild<StatCard*>(QStringLiteral("statWeek")) : nullptr;
    return week && QRegularExpression(QStringLiteral("\\d+")).match(week->value()).captured().toInt() > 0;
}

// Signs out (so that the next run starts at the sign-in screen again) and ends the child.
QCoro::Task<> signOutAndExit() {
    int status = 0;
    const AuthService auth;
    try {
        auto signOutTask = auth.signOut();
        co_await std::move(signOutTask);
    } catch (const async::CloudError& e) {
        std::fprintf(stderr, "sign-out failed: %s\n", qPrintable(e.code()));
        status = 1;
    }
    QCoreApplication::exit(status);
}

// Signs in as the demo owner; a refused sign-in ends the child without its line.
QCoro::Task<> signIn(QString email, QString password) {
    const AuthService auth;
    try {
        auto signInWithEmailTask = auth.signInWithEmail(std::move(email), std::move(password));
        co_await std::move(signInWithEmailTask);
    } catch (const async::CloudError& e) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(e.code()));
        QCoreApplication::exit(1);
    }
}

// The desktop host's start: application object, main window, the application's entry point.
int runApplication(QApplication& app) {
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("corvane-desktop"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    channel::Registry registry;
    QMainWindow window;
    corvaneAppMain(&window, &registry);
    return app.exec();
}

int runChild(int argc, char** argv) {
    QApplication app(argc, argv);
    PaintProbe probe(insideLoginScreen, [] {
        printLine(kPaintedLine);
        QCoreApplication::exit(0);
    });
    app.installEventFilter(&probe);
    return runApplication(app);
}

int runDashboardChild(int argc, char** argv) {
    std::string password;
    std::getline(std::cin, password);
    QApplication app(argc, argv);
    const QString email = QString::fromLocal8Bit(argv[2]);
    QElapsedTimer timer;
    PaintProbe signInPainted(insideLoginScreen, [&] {
        timer.start();
        async::detach(signIn(email, QString::fromStdString(password)), QStringLiteral("Signing in"));
    });
    PaintProbe dashboardPainted(insideFilledDashboard, [&] {
        printLine(kDashboardLine + QByteArray::number(timer.nsecsElapsed()));
        async::detach(signOutAndExit(), QStringLiteral("Signing out"));
    });
    app.installEventFilter(&signInPainted);
    app.installEventFilter(&dashboardPainted);
    return runApplication(app);
}

// A scratch home for the children: settings, data folder and preferences of their own.
QProcessEnvironment scratchEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.remove(QStringLiteral("CORVANE_DATA_DIR"));
    env.remove(QStringLiteral("CORVANE_SETTINGS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
    return env;
}

void BM_StartToFirstPaintedSignIn(benchmark::State& state) {
    QTemporaryDir home;
    const QProcessEnvironment env = scratchEnvironment(home);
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

// Runs corvane-admin over the scratch data folder; answers its error output, empty on success.
QString runAdmin(const QProcessEnvironment& env, const QStringList& args, const QByteArray& input = {}) {
    QProcess admin;
    admin.setProcessEnvironment(env);
    admin.start(QStringLiteral(CORVANE_ADMIN_PATH), args);
    admin.write(input);
    admin.closeWriteChannel();
    if (!admin.waitForFinished(30000)) {
        admin.kill();
        admin.waitForFinished();
    }
    if (admin.exitStatus() == QProcess::NormalExit && admin.exitCode() == 0) return {};
    const QString err = QString::fromUtf8(admin.readAllStandardError()).trimmed();
    return args.first() + QStringLiteral(": ") + (err.isEmpty() ? QStringLiteral("failed") : err);
}

void BM_SignInToFirstPaintedDashboard(benchmark::State& state) {
    QTemporaryDir home;
    QProcessEnvironment env = scratchEnvironment(home);
    env.insert(QStringLiteral("CORVANE_DATA_DIR"), home.filePath(QStringLiteral("corvane")));
    env.insert(QStringLiteral("CORVANE_SETTINGS"), home.filePath(QStringLiteral("corvane-desktop.ini")));
    // A throwaway account of the scratch folder, its password made up for this run.
    const QString email = QStringLiteral("owner@demo.invalid");
    const QByteArray password = QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '\n';
    QString failure = runAdmin(env, {QStringLiteral("create-owner"), QStringLiteral("--email"), email,
                                     QStringLiteral("--name"), QStringLiteral("Demo Owner")},
                               password);
    if (failure.isEmpty())
        failure = runAdmin(env, {QStringLiteral("seed-demo"), QStringLiteral("--email"), email,
                                 QStringLiteral("--appointments"), QString::number(kDemoAppointments)});
    if (!failure.isEmpty()) {
        const std::string why = failure.toStdString();
        state.SkipWithError(why.c_str());
        return;
    }
    const QString self = QCoreApplication::applicationFilePath();

    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(self, {QStringLiteral("--child-dashboard"), email});
        child.write(password);
        child.closeWriteChannel();
        QByteArray out;
        const auto lineRead = [&] {
            const qsizetype at = out.indexOf(kDashboardLine);
            return at >= 0 && out.indexOf('\n', at) >= 0;
        };
        while (!lineRead() && child.waitForReadyRead(20000)) out += child.readAllStandardOutput();
        // Waited for: the store admits one process, and the next child opens it.
        child.waitForFinished(10000);
        const qsizetype at = out.indexOf(kDashboardLine);
        if (!lineRead() || child.exitCode() != 0) {
            const std::string why = "the dashboard was never painted, or sign-out failed: " +
                                    child.readAllStandardError().toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        const qint64 nanoseconds =
            out.mid(at + qsizetype(std::strlen(kDashboardLine))).split('\n').first().toLongLong();
        state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
    }
}
BENCHMARK(BM_SignInToFirstPaintedDashboard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--child-dashboard") == 0) return runDashboardChild(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
