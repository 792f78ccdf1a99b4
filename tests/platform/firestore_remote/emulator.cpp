/*
 * Finds or starts an emulator on the loopback interface and clears its data over a hand-written
 * HTTP request. The first call of shared() runs findOrStart(), which prefers the host named in the
 * state file and otherwise has start() launch java on a free port and poll it until it accepts
 * connections. A process started that way is recorded in g_ownPid and stopped at exit, while one
 * found through the file is left running. When start() fails, its message stays in g_reason for
 * unavailableReason().
 */
#include "emulator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace firestore::remote::testing {

namespace {

const char* const kEmulatorDir = "/usr/lib/google-cloud-sdk/platform/cloud-firestore-emulator";
constexpr int kStartSeconds = 60;

QString g_reason;

// A connected socket to 127.0.0.1:port, or -1.
int connectTo(const QString& host) {
    const int port = host.section(u':', -1).toInt();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Binds to port 0, left so by the zeroed addr, which makes the kernel pick an unused port, and
// reads the choice back with getsockname(). Returns 0 when either call fails.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

qint64 g_ownPid = 0;

void stopOwn() {
    if (g_ownPid) Emulator::stop(g_ownPid);
}

const Emulator* findOrStart() {
    // The fixture's emulator, when ctest started one.
    const QString file = qEnvironmentVariable("CORVANE_FIRESTORE_EMULATOR_FILE");
    if (!file.isEmpty()) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QString host = QString::fromUtf8(f.readAll()).section(u' ', 1, 1).trimmed();
            // The file can outlive the process it names, so the host counts only if it accepts a
            // connection now; otherwise an emulator is started here.
            if (!host.isEmpty() && answers(host)) return new Emulator(host);
        }
    }
    const auto started = Emulator::start(&g_reason);
    if (!started) return nullptr;
    g_ownPid = started->pid;
    std::atexit(stopOwn);
    return new Emulator(started->host);
}

}  // namespace

bool answers(const QString& host) {
    const int fd = connectTo(host);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

const Emulator* Emulator::shared() {
    // Initialised once, failure included: after a nullptr, later callers get the same answer
    // without waiting for another start.
    static const Emulator* emulator = findOrStart();
    return emulator;
}

QString Emulator::unavailableReason() { return g_reason; }

std::optional<Emulator::Started> Emulator::start(QString* error) {
    const QString jar = QString::fromLatin1(kEmulatorDir) + QStringLiteral("/cloud-firestore-emulator.jar");
    if (!QFileInfo::exists(jar)) {
        *error = QStringLiteral("the document database emulator is not installed (%1 missing; package "
                                "google-cloud-cli-firestore-emulator)").arg(jar);
        return std::nullopt;
    }
    const int port = freePort();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    qint64 pid = 0;
    QProcess java;
    java.setProgram(QStringLiteral("java"));
    java.setArguments({QStringLiteral("-Duser.language=en"), QStringLiteral("-cp"), jar,
                       QStringLiteral("com.google.cloud.datastore.emulator.firestore.CloudFirestore"), QStringLiteral("start"),
                       QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(port)});
    java.setStandardOutputFile(QProcess::nullDevice());
    java.setStandardErrorFile(QProcess::nullDevice());
    if (!java.startDetached(&pid)) {
        *error = QStringLiteral("java could not be started for the emulator");
        return std::nullopt;
    }
    const QDeadlineTimer deadline(kStartSeconds * 1000);
    while (!answers(host)) {
        // Signal 0 delivers nothing and only tests that the process exists, so a java that exits
        // at once ends the wait early instead of using up the 60 seconds.
        if (deadline.hasExpired() || ::kill(pid_t(pid), 0) != 0) {
            stop(pid);
            *error = QStringLiteral("the emulator did not answer on %1 within %2 s").arg(host).arg(kStartSeconds);
            return std::nullopt;
        }
        QThread::msleep(50);
    }
    return Started{pid, host};
}

void Emulator::stop(qint64 pid) {
    // kill() takes 0 and negative numbers as process groups, and text that is no number reads as 0
    // in the fixture tool, so only a positive pid is signalled.
    if (pid > 0) ::kill(pid_t(pid), SIGTERM);
}

bool Emulator::reset(const QString& projectId) const {
    const int fd = connectTo(m_host);
    if (fd < 0) return false;
    const QByteArray request = "DELETE /emulator/v1/projects/" + projectId.toUtf8() +
                               "/databases/(default)/documents HTTP/1.1\r\nHost: " + m_host.toUtf8() +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // A partial write counts as failure, and ok then keeps the reply loop from running.
    bool ok = ::write(fd, request.constData(), size_t(request.size())) == request.size();
    QByteArray reply;
    char buffer[512];
    // The emulator keeps the connection open: the status line and headers are all we need.
    for (ssize_t n; ok && !reply.contains("\r\n\r\n") && (n = ::read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
    ::close(fd);
    return ok && reply.startsWith("HTTP/1.1 200");
}

}  // namespace firestore::remote::testing
