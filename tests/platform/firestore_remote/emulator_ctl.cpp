// Starts the emulator before the remote database tests and stops it after them (ctest's
// fixture): "start FILE" writes "PID HOST" to FILE; "stop FILE" ends that process.
#include "emulator.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using firestore::remote::testing::Emulator;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s start|stop FILE\n", argv[0]);
        return 2;
    }
    QFile file(args[2]);
    if (args[1] == QLatin1String("stop")) {
        if (file.open(QIODevice::ReadOnly)) Emulator::stop(QString::fromUtf8(file.readAll()).section(u' ', 0, 0).toLongLong());
        file.remove();
        return 0;
    }
    QString error;
    const auto started = Emulator::start(&error);
    if (!started) {
        // The tests then skip with this reason; the fixture itself does not fail.
        std::printf("no emulator: %s\n", qPrintable(error));
        file.remove();
        return 0;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    file.write(QString::number(started->pid).toUtf8() + ' ' + started->host.toUtf8());
    std::printf("emulator on %s\n", qPrintable(started->host));
    return 0;
}
