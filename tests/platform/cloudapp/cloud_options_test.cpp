#include "platform/cloudapp/cloud_options.h"

#include "platform/async/cloud_error.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using cloudapp::Backend;
using cloudapp::CloudOptions;

namespace {

// Sets an environment variable for the lifetime of the guard.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

}  // namespace

TEST(CloudOptions, MissingFileGivesTheDefaults) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("absent.ini"), QSettings::IniFormat);
    const CloudOptions o = CloudOptions::fromSettings(settings, "/data");
    EXPECT_EQ(o.projectId, "corvane");
    EXPECT_EQ(o.bundleId, "com.quorlin.corvaneDesktop");
    EXPECT_EQ(o.restHost, "https://firestore.googleapis.com");
    EXPECT_EQ(o.storageBucket, "corvane.appspot.com");
    EXPECT_EQ(o.backend, Backend::Embedded);
    EXPECT_EQ(o.dataDir, "/data");
}

TEST(CloudOptions, FileValuesOverrideOnlyTheirOwnKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("corvane-desktop.ini");
    {
        QSettings out(path, QSettings::IniFormat);
        out.setValue("cloud/apiKey", "key-123");
        out.setValue("cloud/projectId", "other-project");
        out.setValue("cloud/restHost", "http://127.0.0.1:8080");
        out.setValue("cloud/backend", "cloud");
    }
    QSettings in(path, QSettings::IniFormat);
    const CloudOptions o = CloudOptions::fromSettings(in, "/data");
    EXPECT_EQ(o.apiKey, "key-123");
    EXPECT_EQ(o.projectId, "other-project");
    EXPECT_EQ(o.restHost, "http://127.0.0.1:8080");
    EXPECT_EQ(o.backend, Backend::Cloud);
    EXPECT_EQ(o.bundleId, "com.quorlin.corvaneDesktop");  // untouched key keeps its default
}

// Either backend in any letter case; an empty value is the default.
TEST(CloudOptions, BackendNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    const std::pair<const char*, Backend> cases[] = {
        {"", Backend::Embedded}, {"embedded", Backend::Embedded}, {" Embedded ", Backend::Embedded},
        {"cloud", Backend::Cloud}, {"CLOUD", Backend::Cloud}};
    for (const auto& [name, backend] : cases) {
        {
            QSettings out(path, QSettings::IniFormat);
            out.setValue("cloud/backend", name);
        }
        QSettings in(path, QSettings::IniFormat);
        EXPECT_EQ(CloudOptions::fromSettings(in, {}).backend, backend) << name;
    }
}

// A misspelt backend must not quietly run on a fresh embedded store, which looks to the owner
// as if the data were gone.
TEST(CloudOptions, UnknownBackendNameIsRefusedWithTheAcceptedValues) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    for (const char* name : {"remote", "firebase", "embeded"}) {
        {
            QSettings out(path, QSettings::IniFormat);
            out.setValue("cloud/backend", name);
        }
        QSettings in(path, QSettings::IniFormat);
        try {
            CloudOptions::fromSettings(in, {});
            ADD_FAILURE() << name << " was accepted";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "invalid-argument");
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(name))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("embedded, cloud")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
    }
}

TEST(CloudOptions, EnvironmentChoosesSettingsFileAndDataFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath("custom.ini");
    {
        QSettings out(path, QSettings::IniFormat);
        out.setValue("cloud/appId", "app-7");
    }
    ScopedEnv settings("CORVANE_SETTINGS", path.toUtf8());
    ScopedEnv data("CORVANE_DATA_DIR", dir.filePath("data/").toUtf8());
    EXPECT_EQ(CloudOptions::settingsFilePath(), path);
    const CloudOptions o = CloudOptions::load();
    EXPECT_EQ(o.appId, "app-7");
    EXPECT_EQ(o.dataDir, dir.filePath("data"));
}

TEST(CloudOptions, WithoutEnvironmentUsesTheUserFolders) {
    ScopedEnv settings("CORVANE_SETTINGS", "");
    ScopedEnv data("CORVANE_DATA_DIR", "");
    EXPECT_TRUE(CloudOptions::settingsFilePath().endsWith("/Corvane/corvane-desktop.ini"));
    EXPECT_TRUE(CloudOptions::defaultDataDir().endsWith("/Corvane"));
}
