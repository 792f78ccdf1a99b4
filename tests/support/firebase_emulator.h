#pragma once

// The identity and functions emulators of the cloud CLI (tests/peers/firebase), started once per
// test program on free ports of 127.0.0.1 and stopped when the program ends. A test that needs
// them calls FirebaseEmulator::shared() and skips with skipReason() when they are not there.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#ifndef CORVANE_FIREBASE_PEER_DIR
#error "CORVANE_FIREBASE_PEER_DIR must name tests/peers/firebase"
#endif

namespace testing_support {

class FirebaseEmulator {
public:
    static constexpr const char* kProjectId = "demo-corvane";  // "demo-": runs offline, no login

    // The running emulators of services (a value for --only: "auth", "auth,functions"), started
    // at the first call. Later calls return the same, whatever they ask.
    static FirebaseEmulator& shared(const QString& services) {
        static std::unique_ptr<FirebaseEmulator> instance(new FirebaseEmulator(services));
        return *instance;
    }

    bool running() const { return m_skipReason.isEmpty(); }
    const QString& skipReason() const { return m_skipReason; }
    QString authHost() const { return hostOf("auth"); }
    QString functionsHost() const { return hostOf("functions"); }

    ~FirebaseEmulator() {
        if (m_process.state() == QProcess::NotRunning) return;
        // The CLI runs the functions in child processes: the whole group is asked to stop.
        ::kill(-pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(15000)) ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }

private:
    explicit FirebaseEmulator(const QString& services) {
        const QDir peer(QStringLiteral(CORVANE_FIREBASE_PEER_DIR));
        const QString cli = peer.filePath(QStringLiteral("node_modules/.bin/firebase"));
        if (!QFile::exists(cli)) {
            m_skipReason = QStringLiteral("the cloud CLI is not installed: run `npm ci` in %1").arg(peer.path());
            return;
        }
        if (services.contains(QLatin1String("functions")) &&
            !QFile::exists(peer.filePath(QStringLiteral("functions/node_modules/firebase-functions")))) {
            m_skipReason = QStringLiteral("the test functions' packages are not installed: run `npm ci` in %1")
                               .arg(peer.filePath(QStringLiteral("functions")));
            return;
        }
        if (!writeConfig(peer)) return;

        m_process.setWorkingDirectory(m_dir.path());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("METADATA_SERVER_DETECTION"), QStringLiteral("none"));
        env.insert(QStringLiteral("NO_UPDATE_NOTIFIER"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), m_dir.path());  // the CLI's own settings stay in here
        m_process.setProcessEnvironment(env);
        // A group of its own to stop as a whole, which also ends when this program dies early.
        m_process.setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        m_process.start(cli, {QStringLiteral("emulators:start"), QStringLiteral("--only"), services,
                              QStringLiteral("--project"), QString::fromLatin1(kProjectId)});
        waitUntilReady();
    }

    // firebase.json of the peer folder with free ports, beside a link to its functions folder.
    bool writeConfig(const QDir& peer) {
        QFile source(peer.filePath(QStringLiteral("firebase.json")));
        if (!m_dir.isValid() || !source.open(QIODevice::ReadOnly)) {
            m_skipReason = QStringLiteral("cannot prepare the emulators' folder");
            return false;
        }
        QJsonObject config = QJsonDocument::fromJson(source.readAll()).object();
        QJsonObject emulators = config.value(QStringLiteral("emulators")).toObject();
        for (const char* name : {"hub", "logging", "auth", "functions"}) {
            QJsonObject e = emulators.value(QLatin1String(name)).toObject();
            e[QStringLiteral("host")] = QStringLiteral("127.0.0.1");
            e[QStringLiteral("port")] = freePort();
            emulators[QLatin1String(name)] = e;
        }
        config[QStringLiteral("emulators")] = emulators;
        m_config = config;
        QFile target(m_dir.filePath(QStringLiteral("firebase.json")));
        if (!target.open(QIODevice::WriteOnly) || target.write(QJsonDocument(config).toJson()) < 0 ||
            !QFile::link(peer.filePath(QStringLiteral("functions")), m_dir.filePath(QStringLiteral("functions")))) {
            m_skipReason = QStringLiteral("cannot write the emulators' configuration");
            return false;
        }
        return true;
    }

    void waitUntilReady() {
        QByteArray output;
        QDeadlineTimer deadline(std::chrono::seconds(120));
        while (!deadline.hasExpired()) {
            m_process.waitForReadyRead(200);
            output += m_process.readAll();
            if (output.contains("All emulators ready")) return;
            if (m_process.state() == QProcess::NotRunning) break;
        }
        m_skipReason = QStringLiteral("the emulators did not start: ") + QString::fromUtf8(output.right(1500));
    }

    static int freePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    QString hostOf(const char* name) const {
        const QJsonObject e = m_config.value(QStringLiteral("emulators")).toObject().value(QLatin1String(name)).toObject();
        return QStringLiteral("127.0.0.1:%1").arg(e.value(QStringLiteral("port")).toInt());
    }

    QTemporaryDir m_dir;
    QJsonObject m_config;
    QProcess m_process;
    QString m_skipReason;
};

}  // namespace testing_support
