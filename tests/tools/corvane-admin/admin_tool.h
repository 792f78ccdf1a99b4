#pragma once

#include "platform/firestore/firestore.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace admin_testing {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built corvane-admin, run against a data folder and settings file of its own.
class AdminTool {
public:
    AdminTool() = default;

    ToolRun run(const QStringList& args, const QByteArray& input = {}) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVANE_DATA_DIR", dataDir());
        env.insert("CORVANE_SETTINGS", m_dir.filePath("corvane-desktop.ini"));
        p.setProcessEnvironment(env);
        p.start(CORVANE_ADMIN_PATH, args);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QString dataDir() const { return m_dir.filePath("data"); }
    // Opens the store the tool wrote, once the tool has ended (the store admits one process).
    std::unique_ptr<firestore::Firestore> openStore() const {
        return firestore::Firestore::openEmbedded(dataDir() + "/store");
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace admin_testing
