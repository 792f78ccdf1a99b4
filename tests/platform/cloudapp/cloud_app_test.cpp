#include "platform/cloudapp/cloud_app.h"

#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/firestore.h"
#include "platform/firestore/remote/remote_backend.h"
#include "platform/firestore/snapshots.h"
#include "support/run_task.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using cloudapp::Backend;
using cloudapp::CloudApp;
using cloudapp::CloudOptions;
using testing_support::runTask;

namespace {

CloudOptions embeddedIn(const QString& dir) {
    CloudOptions o;
    o.projectId = "corvane";
    o.dataDir = dir;
    return o;
}

QString errorCode(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const async::CloudError& e) {
        return e.code();
    }
    return {};
}

}  // namespace

// Each test case runs in a process of its own, so every case starts without a default app.
TEST(CloudApp, InitializeOpensTheEmbeddedStoreInTheDataFolder) {
    QTemporaryDir dir;
    EXPECT_FALSE(CloudApp::defaultAppExists());
    EXPECT_EQ(errorCode([] { CloudApp::instance(); }), "no-app");

    const CloudOptions options = embeddedIn(dir.filePath("data"));
    CloudApp& app = CloudApp::initializeApp(options);
    EXPECT_TRUE(CloudApp::defaultAppExists());
    EXPECT_EQ(&CloudApp::instance(), &app);
    EXPECT_EQ(app.options(), options);
    EXPECT_TRUE(QDir(dir.filePath("data/store")).exists());

    runTask(firestore::Firestore::instance().doc("salons/s1").set({{"name", "Atelier"}}));
    EXPECT_EQ(runTask(firestore::Firestore::instance().doc("salons/s1").get()).get("name"),
              firestore::Value("Atelier"));

    EXPECT_EQ(&CloudApp::initializeApp(options), &app);  // same options: the same app
    CloudOptions other = options;
    other.apiKey = "another";
    EXPECT_EQ(errorCode([&] { CloudApp::initializeApp(other); }), "duplicate-app");
}

TEST(CloudApp, CloudBackendInstallsTheRemoteDatabaseClient) {
    CloudOptions o = embeddedIn(QDir::tempPath());
    o.backend = Backend::Cloud;
    o.firestoreEmulatorHost = "127.0.0.1:8080";
    CloudApp::initializeApp(o);
    EXPECT_NE(dynamic_cast<firestore::remote::RemoteBackend*>(firestore::Firestore::instance().backend().get()), nullptr);
}

TEST(CloudApp, EmulatorHostOffThisMachineIsRefusedWithoutCreatingAnApp) {
    CloudOptions o = embeddedIn(QDir::tempPath());
    o.backend = Backend::Cloud;
    o.firestoreEmulatorHost = "emulator.example.com:8080";  // would carry tokens in plain text
    EXPECT_EQ(errorCode([&] { CloudApp::initializeApp(o); }), "invalid-argument");
    EXPECT_FALSE(CloudApp::defaultAppExists());
}

TEST(Outbox, DeliversToTheStoreOldestFirst) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);
    auto db = firestore::Firestore::inMemory();
    firestore::ScopedFirestore installed(*db);
    runTask(cloudapp::Outbox::deliver("owner@salon.ma", "password-reset", "first"));
    clock.advance(std::chrono::seconds(5));
    runTask(cloudapp::Outbox::deliver(*db, "+212600000000", "whatsapp-otp", "second"));

    const auto messages = runTask(cloudapp::Outbox::messages(*db));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].to, "owner@salon.ma");
    EXPECT_EQ(messages[0].kind, "password-reset");
    EXPECT_EQ(messages[0].text, "first");
    EXPECT_EQ(messages[1].text, "second");
    EXPECT_EQ(messages[0].createdAt.secsTo(messages[1].createdAt), 5);
    EXPECT_EQ(runTask(db->collection("_outbox").get()).size(), 2u);
}
