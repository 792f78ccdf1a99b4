/*
 * Starts the app on temporary data folders and checks what it leaves there: which store is
 * installed, which calls are refused and with what code, and the permissions on disk. Each case
 * builds its options, starts the app, and then looks through the shared app and database instances
 * or straight at the file system. Refusals arrive as exceptions, which the helpers turn into codes
 * and messages to compare. One case covers the message folder alone, under a clock it moves by
 * hand.
 */
#include "platform/cloudapp/cloud_app.h"

#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/remote/remote_backend.h"
#include "platform/firestore/snapshots.h"
#include "support/run_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using cloudapp::Backend;
using cloudapp::CloudApp;
using cloudapp::CloudOptions;
using testing_support::runTask;

namespace {

// Leaves the backend at its default, the embedded store; cases that want the cloud set it on the
// result.
CloudOptions embeddedIn(const QString& dir) {
    CloudOptions o;
    o.projectId = "corvane";
    o.dataDir = dir;
    return o;
}

// Gives an empty string when fn returns normally, so comparing with a code also fails if nothing
// was thrown. An exception of another type passes through and fails the test.
QString errorCode(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const async::CloudError& e) {
        return e.code();
    }
    return {};
}

// Mode bits of a file or folder, as chmod shows them.
int modeOf(const QString& path) {
    // Qt may also report ReadUser and its kin, which describe the current user and have no mode
    // bit of their own, so the table leaves them out. Read, write and execute for the owner with
    // read and execute for the group add up to 0400 + 0200 + 0100 + 040 + 010 = 0750.
    const QFileDevice::Permissions p = QFileInfo(path).permissions();
    int mode = 0;
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    for (const auto& [permission, bit] : bits)
        if (p & permission) mode |= bit;
    return mode;
}

}  // namespace

// Each test case runs in a process of its own, so every case starts without a default app.
TEST(CloudApp, InitializeOpensTheEmbeddedStoreInTheDataFolder) {
    QTemporaryDir dir;
    EXPECT_FALSE(CloudApp::defaultAppExists());
    EXPECT_EQ(errorCode([] { CloudApp::instance(); }), "no-app");

    // Only the parent exists so far, so the mode checked below is the one initializeApp gave the
    // folder.
    const CloudOptions options = embeddedIn(dir.filePath("data"));
    CloudApp& app = CloudApp::initializeApp(options);
    EXPECT_TRUE(CloudApp::defaultAppExists());
    // Compares addresses: instance() must return the same object, not an equal one.
    EXPECT_EQ(&CloudApp::instance(), &app);
    EXPECT_EQ(app.options(), options);
    EXPECT_TRUE(QDir(dir.filePath("data/store")).exists());
    EXPECT_EQ(modeOf(dir.filePath("data")), 0700) << "made for the owner alone";

    // Writing and reading back through the shared instance shows that initializeApp connected it
    // to a working store.
    runTask(firestore::Firestore::instance().doc("salons/s1").set({{"name", "Atelier"}}));
    EXPECT_EQ(runTask(firestore::Firestore::instance().doc("salons/s1").get()).get("name"),
              firestore::Value("Atelier"));

    EXPECT_EQ(&CloudApp::initializeApp(options), &app);  // same options: the same app
    CloudOptions other = options;
    // Project and folder stay the same, so the refusal shows that the options are compared beyond
    // those two.
    other.apiKey = "another";
    EXPECT_EQ(errorCode([&] { CloudApp::initializeApp(other); }), "duplicate-app");
}

TEST(CloudApp, CloudBackendInstallsTheRemoteDatabaseClient) {
    // The system's temporary folder is often writable by every user, which the embedded store
    // refuses (see the last case here); the cloud backend is expected to start with it all the
    // same.
    CloudOptions o = embeddedIn(QDir::tempPath());
    o.backend = Backend::Cloud;
    o.firestoreEmulatorHost = "127.0.0.1:8080";
    CloudApp::initializeApp(o);
    // The cast gives null for any other kind of backend. The case itself requests no document, so
    // it checks the installed type and not a connection.
    EXPECT_NE(dynamic_cast<firestore::remote::RemoteBackend*>(firestore::Firestore::instance().backend().get()), nullptr);
}

TEST(CloudApp, EmulatorHostOffThisMachineIsRefusedWithoutCreatingAnApp) {
    CloudOptions o = embeddedIn(QDir::tempPath());
    o.backend = Backend::Cloud;
    o.firestoreEmulatorHost = "emulator.example.com:8080";  // would carry tokens in plain text
    EXPECT_EQ(errorCode([&] { CloudApp::initializeApp(o); }), "invalid-argument");
    // An app left behind by the refused call would make a second try with corrected options fail
    // as a duplicate.
    EXPECT_FALSE(CloudApp::defaultAppExists());
}

TEST(Outbox, DeliversToItsFolderOldestFirst) {
    async::FakeClock clock;
    // Declared after the clock it installs, so it is destroyed first and the clock outlives its
    // use.
    async::ScopedClock scoped(clock);
    QTemporaryDir dir;
    const cloudapp::Outbox outbox = cloudapp::Outbox::inDataFolder(dir.path());
    EXPECT_TRUE(outbox.messages().empty());
    runTask(outbox.deliver("owner@salon.ma", "password-reset", "first"));
    clock.advance(std::chrono::seconds(5));
    // deliverer() returns a callable taking the same three arguments and writing to the same
    // folder, so its message must take its place among the others.
    runTask(outbox.deliverer()("+212600000000", "whatsapp-otp", "second"));
    // The clock has not moved since the second message, so the creation time alone cannot put
    // these two in order.
    runTask(outbox.deliver("+212600000000", "whatsapp-otp", "third, in the same millisecond"));

    // Another process reading the folder sees the same.
    const auto messages = cloudapp::Outbox(dir.filePath("outbox")).messages();
    // Stops the case here on a wrong count, since the indexes below would run past the end.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].to, "owner@salon.ma");
    EXPECT_EQ(messages[0].kind, "password-reset");
    EXPECT_EQ(messages[0].text, "first");
    // The first message was delivered before the clock moved five seconds, and it has not moved
    // since.
    EXPECT_EQ(messages[0].createdAt, clock.now().addSecs(-5));
    EXPECT_EQ(messages[1].text, "second");
    EXPECT_EQ(messages[2].text, "third, in the same millisecond");
}

// The data folder holds password digests, clients' names and numbers, and one-time codes: no
// other user of the machine may read what the program keeps there. A folder the user chose is
// theirs, and keeps its permissions: only what the program makes is made private.
TEST(CloudApp, WhatTheProgramKeepsInTheDataFolderIsTheOwnersAloneAndTheFolderKeepsItsRights) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    // Set explicitly because the mode mkpath gives depends on the process's umask.
    QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);  // 0755, as measured

    CloudApp::initializeApp(embeddedIn(data));
    firestore::Firestore& db = firestore::Firestore::instance();
    for (int i = 0; i < 50; ++i)
        runTask(db.doc(QStringLiteral("clients/c%1").arg(i)).set({{"phone", "+212600000000"}}));
    runTask(cloudapp::Outbox::inDataFolder(data).deliver("+212600000000", "whatsapp-otp", "123456"));

    EXPECT_EQ(modeOf(data), 0755);
    int files = 0;
    // Hidden brings in files whose names start with a dot. Without NoDotAndDotDot the walk would
    // also meet "." and "..", and "." is the data folder itself, whose 0755 would fail the check
    // for 0700.
    QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool folder = QFileInfo(path).isDir();
        files += !folder;
        // A folder needs the execute bit to be entered, a file does not: hence 0700 and 0600.
        EXPECT_EQ(modeOf(path), folder ? 0700 : 0600) << path.toStdString() << " " << std::oct << modeOf(path);
    }
    // Without a minimum, a walk that found nothing would pass.
    EXPECT_GE(files, 5);  // the store's files and the message
}

// The full mode of a path, sticky bit included.
mode_t fullModeOf(const QString& path) {
    struct stat info {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits: a folder's
    // 041777 becomes 01777. A path that cannot be examined gives 0.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A folder others can write to (or another user's) could have what the program keeps there
// removed or replaced: it is refused with the reason, and left as it is.
TEST(CloudApp, ADataFolderThatIsNotSafeIsRefusedWithItsReasonAndLeftAsItIs) {
    // make puts something at the data path; code and reason are what the refusal must then carry,
    // reason being a part of the message.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* code;
        const char* reason;
    };
    // Builds a make function for one mode. The mode is captured by value because the returned
    // function outlives this call.
    const auto folderWithMode = [](mode_t mode) {
        return [mode](const QString& path) {
            ASSERT_TRUE(QDir().mkpath(path));
            // chmod is not subject to the umask, so the folder gets exactly this mode.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        };
    };
    std::vector<Case> cases{
        {"WritableByEveryone", folderWithMode(01777), "permission-denied", "can be written by other users (its mode is 1777)"},
        {"WritableByItsGroup", folderWithMode(0770), "permission-denied", "can be written by other users (its mode is 770)"},
        {"AFile",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "unavailable", "is not a folder"},
    };
    if (::geteuid() == 0) {  // only the superuser can give a folder to another user
        cases.push_back({"AnotherUsersFolder",
                         [](const QString& path) {
                             ASSERT_TRUE(QDir().mkpath(path));
                             // This branch runs as user 0, so a folder owned by 65534 belongs to
                             // someone else.
                             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
                         },
                         "permission-denied", "belongs to another user"});
    }
    // The cases share one process, which works only while each start is refused: an app left by
    // one would change the outcome of the next.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        c.make(data);
        // Taken after make, so that the later comparison is with what the setup really left.
        const mode_t before = fullModeOf(data);
        // Stays empty if nothing is thrown, and then the check of the message below fails.
        QString message;
        try {
            CloudApp::initializeApp(embeddedIn(data));
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), c.code) << c.name;
            message = e.message();
        }
        EXPECT_TRUE(message.contains(data) && message.contains(c.reason)) << c.name << ": " << message.toStdString();
        EXPECT_EQ(fullModeOf(data), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(data + "/store")) << c.name;
        EXPECT_FALSE(CloudApp::defaultAppExists()) << c.name;
    }
}
