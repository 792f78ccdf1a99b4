#pragma once

#include "platform/auth/auth_fixture.h"
#include "rest_test_server.h"

#include <QSettings>
#include <QTemporaryDir>

namespace testing_support {

// Every console line of the program while it lives.
class LogCapture {
public:
    LogCapture() {
        instance() = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
            if (instance()) instance()->lines << line;
        });
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    bool has(const QString& prefix) const {
        for (const QString& l : lines)
            if (l.startsWith(prefix)) return true;
        return false;
    }
    bool mentions(const QString& text) const {
        for (const QString& l : lines)
            if (l.contains(text)) return true;
        return false;
    }
    QStringList lines;

private:
    static LogCapture*& instance() {
        static LogCapture* current = nullptr;
        return current;
    }
    QtMessageHandler m_previous;
};

// A settings file naming host as the cloud's REST host (the program reads the file CORVANE_SETTINGS
// names), the former setting back once it goes.
class RestHostSettings {
public:
    RestHostSettings() = default;
    RestHostSettings(const RestHostSettings&) = delete;
    RestHostSettings& operator=(const RestHostSettings&) = delete;
    ~RestHostSettings() {
        if (m_hadSettings) qputenv("CORVANE_SETTINGS", m_oldSettings);
        else qunsetenv("CORVANE_SETTINGS");
    }

    void use(const QString& host) {
        const QString path = m_dir.filePath(QStringLiteral("corvane-desktop.ini"));
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("cloud/restHost"), host);
        settings.setValue(QStringLiteral("cloud/projectId"), QStringLiteral("corvane-test"));
        settings.sync();
        qputenv("CORVANE_SETTINGS", path.toUtf8());
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldSettings = qgetenv("CORVANE_SETTINGS");
    bool m_hadSettings = qEnvironmentVariableIsSet("CORVANE_SETTINGS");
};

// The signed-in world of the identity tests: the embedded identity client and document store
// installed as the application's, a REST stand-in on the loopback address named by the
// settings file, and the console captured.
class AuthServiceWorld : public auth_testing::AuthWorld {
public:
    AuthServiceWorld() {
        auth::Auth::setInstance(client.get());
        useRestHost(server.origin());
    }
    ~AuthServiceWorld() { auth::Auth::setInstance(nullptr); }

    // The settings file the program reads its cloud options from.
    void useRestHost(const QString& host) { m_settings.use(host); }
    QByteArray expectedRequestLine() const {
        return "GET /v1/projects/corvane-test/databases/(default)/documents/users/" + owner.uid.toUtf8() +
               " HTTP/1.1";
    }
    void putUser(const firestore::Map& data) {
        runTask(db->collection(QStringLiteral("users")).doc(owner.uid).set(data));
    }

    firestore::ScopedFirestore scopedDb{*db};
    RestTestServer server;
    LogCapture log;

private:
    RestHostSettings m_settings;
};

}  // namespace testing_support
