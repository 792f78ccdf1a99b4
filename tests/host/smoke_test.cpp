// Starts the real program offscreen, as a user would, in a scratch home.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString program = QStringLiteral(CORVANE_DESKTOP_PATH);

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString stdErr;
};

// The environment of a user whose home, data, settings and caches are all in home, in a session
// without a message bus, as on a build machine: whatever the machine runs, no secret service
// answers. Messages of Qt come out as "<type>|<category>|<message>" so that warnings can be told
// apart.
QProcessEnvironment scratchEnvironment(const QTemporaryDir& home) {
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home.filePath(QStringLiteral("runtime/no-bus")));
    env.remove(QStringLiteral("CORVANE_DATA_DIR"));
    env.remove(QStringLiteral("CORVANE_SETTINGS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}|%{category}|%{message}"));
    return env;
}

ProgramRun runProgram(const QString& path, const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, args);
    ProgramRun run;
    run.finished = process.waitForFinished(60000);
    if (!run.finished) process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.stdErr = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs the program with its data, settings and caches in a fresh folder.
ProgramRun runProgram(const QString& path, const QStringList& args) {
    QTemporaryDir home;
    return runProgram(path, args, scratchEnvironment(home));
}

// The one warning a session without a secret service earns: what it means and what to do.
const QRegularExpression secretServiceWarning(
    QStringLiteral(R"(^warning\|default\|⚠️ Auth: no secret service keeps the session, so you will sign in again at every start\. To stay signed in, install and start a secret service \(gnome-keyring, or KWallet on KDE\) and unlock it when it asks\.$)"));

QStringList linesOf(const QString& stdErr) { return stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Lines of stderr that are neither informational messages, nor the offscreen platform's notes,
// nor the secret-service warning.
QStringList complaints(const QString& stdErr) {
    static const QRegularExpression harmless(
        QStringLiteral(R"(^(debug|info)\||^\w+\|qt\.qpa\.|^warning\|default\|This plugin does not support )"));
    QStringList found;
    for (const QString& line : linesOf(stdErr))
        if (!harmless.match(line).hasMatch() && !secretServiceWarning.match(line).hasMatch()) found << line;
    return found;
}

TEST(HostSmoke, StartsShowsItsWindowAndQuitsCleanly) {
    const ProgramRun run = runProgram(program, {QStringLiteral("--quit-after-start")});
    ASSERT_TRUE(run.finished) << "the program did not quit after showing its window";
    EXPECT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_EQ(complaints(run.stdErr), QStringList()) << run.stdErr.toStdString();
    EXPECT_FALSE(run.stdErr.contains(QLatin1String("Unknown error"))) << run.stdErr.toStdString();
}

// Without a secret service the program runs, and says once what that means and what to do.
TEST(HostSmoke, WithoutASecretServiceItSaysOnceWhatToInstall) {
    QTemporaryDir home;
    QProcess process;
    process.setProcessEnvironment(scratchEnvironment(home));
    process.start(program, QStringList());
    QString stdErr;
    for (int i = 0; i < 300 && !stdErr.contains(QLatin1String("secret service")); ++i) {
        process.waitForReadyRead(100);
        stdErr += QString::fromUtf8(process.readAllStandardError());
    }
    process.waitForReadyRead(500);  // a repeated warning would follow at once
    process.terminate();
    process.waitForFinished(10000);
    stdErr += QString::fromUtf8(process.readAllStandardError());

    QStringList warnings;
    for (const QString& line : linesOf(stdErr))
        if (line.contains(QLatin1String("secret service"))) warnings << line;
    ASSERT_EQ(warnings.size(), 1) << stdErr.toStdString();
    EXPECT_TRUE(secretServiceWarning.match(warnings[0]).hasMatch()) << warnings[0].toStdString();
    EXPECT_FALSE(stdErr.contains(QLatin1String("Unknown error"))) << stdErr.toStdString();
}

// A second copy on the same data folder cannot open the store: it says so and ends, instead of
// lingering without a window.
TEST(HostSmoke, ASecondCopyOnTheSameDataEndsWithAClearFailure) {
    QTemporaryDir home;
    const QProcessEnvironment env = scratchEnvironment(home);
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, QStringList());
    // The first copy holds the store from the moment it opens it, when its lock file appears.
    const QString lock = home.filePath(QStringLiteral("data/Corvane/store/LOCK"));
    for (int i = 0; i < 300 && !QFile::exists(lock); ++i) QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(lock)) << "the first copy did not open its store";

    const ProgramRun second = runProgram(program, {QStringLiteral("--quit-after-start")}, env);
    first.terminate();
    first.waitForFinished(10000);
    ASSERT_TRUE(second.finished) << "the second copy went on running without a window";
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.stdErr.contains(QLatin1String("the cloud app could not start"))) << second.stdErr.toStdString();
    EXPECT_TRUE(second.stdErr.contains(QLatin1String("in use"))) << second.stdErr.toStdString();
}

// Whether the program is still running (its window open) a while after it started; it is
// ended then.
bool staysOpen(const QString& path, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(path, QStringList());
    const bool ended = process.waitForFinished(2000);
    if (!ended) {
        process.terminate();
        if (!process.waitForFinished(10000)) process.kill();
    }
    return !ended;
}

// A misspelt backend in the settings file is refused, naming the accepted values, instead of
// running on a fresh embedded store as if the data were gone.
TEST(HostSmoke, AnUnknownBackendIsRefusedWithTheAcceptedValues) {
    QTemporaryDir home;
    const QProcessEnvironment env = scratchEnvironment(home);
    QDir(home.path()).mkpath(QStringLiteral("config/Corvane"));
    QFile settings(home.filePath(QStringLiteral("config/Corvane/corvane-desktop.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[cloud]\nbackend=firebase\n");
    settings.close();

    const ProgramRun run = runProgram(program, {QStringLiteral("--quit-after-start")}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.stdErr.contains(QLatin1String("\"firebase\"; the accepted values are: embedded, cloud")))
        << run.stdErr.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("data/Corvane/store")))) << "a fresh store was made";
    // Started from a desktop icon, it shows why in its window instead of vanishing.
    EXPECT_TRUE(staysOpen(program, env));
}

TEST(HostSmoke, MissingApplicationLibraryIsAClearFailure) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("corvane_desktop"));
    ASSERT_TRUE(QFile::copy(program, copy));
    const ProgramRun run = runProgram(copy, {QStringLiteral("--quit-after-start")});
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.stdErr.contains(QLatin1String("cannot load the application library"))) << run.stdErr.toStdString();
    EXPECT_TRUE(run.stdErr.contains(QLatin1String("libApp.so"))) << run.stdErr.toStdString();

    // Started from a desktop icon, it shows why in its window instead of vanishing.
    QTemporaryDir home;
    EXPECT_TRUE(staysOpen(copy, scratchEnvironment(home)));
}

}  // namespace
