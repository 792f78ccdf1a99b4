// Starts the real program offscreen, as a user would, in a scratch home.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString program = QStringLiteral(CORVANE_DESKTOP_PATH);

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString stdErr;
};

// Runs the program with its data, settings and caches in a fresh folder. Messages of Qt come
// out as "<type>|<category>|<message>" so that warnings can be told apart.
ProgramRun runProgram(const QString& path, const QStringList& args) {
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.remove(QStringLiteral("CORVANE_DATA_DIR"));
    env.remove(QStringLiteral("CORVANE_SETTINGS"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type}|%{category}|%{message}"));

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

// Lines of stderr that are neither informational messages nor the offscreen platform's notes.
QStringList complaints(const QString& stdErr) {
    static const QRegularExpression harmless(
        QStringLiteral(R"(^(debug|info)\||^\w+\|qt\.qpa\.|^warning\|default\|This plugin does not support )"));
    QStringList found;
    for (const QString& line : stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!harmless.match(line).hasMatch()) found << line;
    return found;
}

TEST(HostSmoke, StartsShowsItsWindowAndQuitsCleanly) {
    const ProgramRun run = runProgram(program, {QStringLiteral("--quit-after-start")});
    ASSERT_TRUE(run.finished) << "the program did not quit after showing its window";
    EXPECT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    EXPECT_EQ(complaints(run.stdErr), QStringList()) << run.stdErr.toStdString();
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
}

}  // namespace
