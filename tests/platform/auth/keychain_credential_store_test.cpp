#include "platform/auth/keychain_credential_store.h"

#include "platform/async/cloud_error.h"
#include "support/run_task.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::runTask;

// Whatever secret service this machine has (or none), a secret never lands in a plain file
// under the user's folders: it is kept by the service, or the call fails with "keychain-error".
TEST(KeychainCredentialStore, NeverFallsBackToAPlainFile) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());

    auth::KeychainCredentialStore store("Corvane Desktop Test");
    store.setGroup(QString("test-group"));
    const QString secret = "refresh-token-that-must-not-leak-4711";
    bool kept = true;
    try {
        runTask(store.write("session", secret));
        EXPECT_EQ(runTask(store.read("session")), std::optional<QString>(secret));
        runTask(store.remove("session"));
        EXPECT_EQ(runTask(store.read("session")), std::nullopt);
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "keychain-error");
        EXPECT_FALSE(e.message().contains("Unknown error")) << e.message().toStdString();
        kept = false;
    }
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(secret.toUtf8())) << f.fileName().toStdString();
    }
    RecordProperty("secret_service", kept ? "available" : "absent");
}
