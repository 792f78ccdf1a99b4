/*
 * Checks how the start-up options are put together from a settings file, environment variables and
 * built-in defaults. Most cases write a small INI file, read it back through the options code, and
 * compare either the fields or the error. The cases that go through load() first point the
 * environment at a temporary file, using a guard that restores the variable afterwards. Another
 * guard collects console lines, so that warnings can be checked as well as values.
 */
#include "platform/cloudapp/cloud_options.h"

#include "platform/async/cloud_error.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <unistd.h>

using cloudapp::Backend;
using cloudapp::CloudOptions;

namespace {

// Sets an environment variable for the lifetime of the guard.
class ScopedEnv {
public:
    // The initialisers save the old state before the body overwrites it. Only the pointer to the
    // name is kept, so the name must outlive the guard; string literals do.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        // qgetenv gives an empty value both for an unset variable and for an empty one, so m_had
        // decides whether to restore the value or remove the variable.
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Global because a Qt message handler is a plain function pointer: the lambda installed below can
// capture nothing.
QStringList g_lines;  // the console lines of CaptureLines

// Collects the program's console lines while it lives.
class CaptureLines {
public:
    CaptureLines() {
        // The lines outlive the guard that collected them, so a new capture must begin by dropping
        // the earlier ones.
        g_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { g_lines << line; });
    }
    ~CaptureLines() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

}  // namespace

TEST(CloudOptions, MissingFileGivesTheDefaults) {
    QTemporaryDir dir;
    // QSettings accepts a path with no file behind it and reads it as empty, so each field falls
    // back to its default.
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
        // QSettings writes pending changes when it is destroyed, so the inner block makes sure the
        // file is on disk before it is opened for reading.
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
    // The entry with blanks around the name shows that they are trimmed before the comparison.
    const std::pair<const char*, Backend> cases[] = {
        {"", Backend::Embedded}, {"embedded", Backend::Embedded}, {" Embedded ", Backend::Embedded},
        {"cloud", Backend::Cloud}, {"CLOUD", Backend::Cloud}};
    for (const auto& [name, backend] : cases) {
        {
            QSettings out(path, QSettings::IniFormat);
            // Every round overwrites the same key in the same file, so no value carries over to
            // the next.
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
    // Neither a plausible synonym nor a near miss such as "embeded" may be mapped to a backend.
    for (const char* name : {"remote", "firebase", "embeded"}) {
        {
            QSettings out(path, QSettings::IniFormat);
            out.setValue("cloud/backend", name);
        }
        QSettings in(path, QSettings::IniFormat);
        try {
            CloudOptions::fromSettings(in, {});
            // Reached only if the call above returned instead of throwing.
            ADD_FAILURE() << name << " was accepted";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "invalid-argument");
            // The message must quote the refused value, list the accepted ones and name the file,
            // so that the owner knows what to correct and where.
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
    // Both guards must be in place before the calls below, which read the environment.
    ScopedEnv settings("CORVANE_SETTINGS", path.toUtf8());
    // The trailing slash is deliberate: the folder is expected back without it, "data/" becoming
    // "data".
    ScopedEnv data("CORVANE_DATA_DIR", dir.filePath("data/").toUtf8());
    EXPECT_EQ(CloudOptions::settingsFilePath(), path);
    const CloudOptions o = CloudOptions::load();
    EXPECT_EQ(o.appId, "app-7");
    EXPECT_EQ(o.dataDir, dir.filePath("data"));
}

TEST(CloudOptions, WithoutEnvironmentUsesTheUserFolders) {
    // The variables are emptied rather than removed: an empty value must count as no choice, and
    // not as an empty path.
    ScopedEnv settings("CORVANE_SETTINGS", "");
    ScopedEnv data("CORVANE_DATA_DIR", "");
    // Only the end is compared, since the beginning depends on the user and the platform.
    EXPECT_TRUE(CloudOptions::settingsFilePath().endsWith("/Corvane/corvane-desktop.ini"));
    EXPECT_TRUE(CloudOptions::defaultDataDir().endsWith("/Corvane"));
}

// Running on the defaults would open another store, which looks to the owner as if the data were
// gone: a settings file that is there but cannot be read stops start-up with the reason.
TEST(CloudOptions, ASettingsFileThatCannotBeReadIsAFailureWithItsReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath("corvane-desktop.ini");
    ScopedEnv settings("CORVANE_SETTINGS", path.toUtf8());
    // Keeps the case away from the user's real data folder.
    ScopedEnv data("CORVANE_DATA_DIR", dir.filePath("data").toUtf8());
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* code;
        const char* reason;
    };
    // A folder takes the place of the settings file. The functions capture path by reference,
    // which holds because they run before this test returns.
    std::vector<Case> cases{{"AFolder", [&] { ASSERT_TRUE(QDir().mkdir(path)); }, "invalid-argument", "is a folder"}};
    if (::geteuid() != 0) {  // the superuser reads any file
        cases.push_back({"NotReadable",
                         [&] {
                             // The case before left a folder under this name, and a file cannot be
                             // opened for writing until it is gone.
                             QDir(path).removeRecursively();
                             QFile file(path);
                             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                             // The content differs from the defaults on purpose: passing over this
                             // file would mean the embedded store instead of the cloud.
                             file.write("[cloud]\nbackend=cloud\n");
                             // Leaves mode 0200, with no right to read. The file already open
                             // stays writable, so the text still reaches the disk when it closes.
                             file.setPermissions(QFileDevice::WriteOwner);
                         },
                         "permission-denied", "cannot be read"});
    }
    for (const Case& c : cases) {
        c.make();
        try {
            CloudOptions::load();
            // Returning normally is the failure here, whatever options came back.
            ADD_FAILURE() << c.name << ": the defaults were used";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), c.code) << c.name;
            EXPECT_TRUE(e.message().contains(path) && e.message().contains(c.reason)) << c.name << ": " << e.message().toStdString();
        }
    }
}

// A misspelt group or key is otherwise silently ignored: "[clod]" would run the embedded store.
TEST(CloudOptions, UnknownGroupsAndKeysAreNamedInAWarning) {
    QTemporaryDir dir;
    const QString path = dir.filePath("corvane-desktop.ini");
    {
        QSettings out(path, QSettings::IniFormat);
        // Seven values give four names. A wholly unknown group is reported once in brackets,
        // however many keys it has; an unknown key in a known group appears as group/key, and a
        // key outside any group by its bare name. cloud/apiKey and app/webSite are known and are
        // not reported.
        out.setValue("clod/backend", "cloud");
        out.setValue("clod/projectId", "p");
        out.setValue("cloud/backnd", "cloud");
        out.setValue("cloud/apiKey", "key");
        out.setValue("app/webSite", "https://salon.example");
        out.setValue("app/geocodingTimeout", "3");
        out.setValue("backend", "cloud");
    }
    QSettings in(path, QSettings::IniFormat);
    QStringList unknown = CloudOptions::unknownSettings(in);
    // Sorted so that the test does not depend on the order in which they are reported; "[" sorts
    // before the lower-case letters.
    unknown.sort();
    EXPECT_EQ(unknown, (QStringList{"[clod]", "app/geocodingTimeout", "backend", "cloud/backnd"}));

    ScopedEnv settings("CORVANE_SETTINGS", path.toUtf8());
    // Installed just before load(), so that the count below covers only what load() prints.
    CaptureLines lines;
    CloudOptions::load();
    for (const QString& name : unknown) {
        const bool named = std::any_of(g_lines.begin(), g_lines.end(), [&](const QString& l) {
            // The blank after the name makes it match in full: a line about a longer name
            // beginning with "backend" would not count for "backend".
            return l.startsWith(QStringLiteral("⚠️ Settings: %1 ").arg(name)) && l.contains(path);
        });
        EXPECT_TRUE(named) << name.toStdString() << " in " << g_lines.join('\n').toStdString();
    }
    // Each name has its own line by now, so equal counts mean one warning for each and no other
    // output.
    EXPECT_EQ(g_lines.size(), unknown.size());
}
