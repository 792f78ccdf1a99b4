// backend = cloud in the settings sends the default identity client, file store and functions
// client to their REST services, each request carrying the signed-in user's ID token: the
// application code that uses Auth::instance(), Storage::instance() and Functions::instance()
// does not change.

#include "platform/auth_rest/canned_identity_service.h"
#include "platform/storage_rest/fake_file_store.h"

#include "platform/auth/auth.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/functions/functions.h"
#include "platform/storage/storage.h"
#include "support/run_task.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HttpReply;
using testing_support::HttpRequest;
using testing_support::runTask;

TEST(CloudSelection, EveryClientReachesItsRestServiceWithTheSignedInToken) {
    auth_rest_testing::CannedIdentityService identity;
    storage_rest_testing::FakeFileStore files;
    testing_support::LoopbackServer functionsServer;
    // Answers any request alike; what was asked is checked afterwards from the recorded requests.
    functionsServer.setHandler(
        [](const HttpRequest&) { return HttpReply::json(200, R"({"result": {"url": "https://x.invalid"}})"); });

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The block ends the writer's life, which flushes the values to the file before a second
        // QSettings reads them as the application would.
        QSettings settings(dir.filePath("corvane-desktop.ini"), QSettings::IniFormat);
        settings.beginGroup("cloud");
        settings.setValue("backend", "cloud");
        settings.setValue("apiKey", "test-api-key");
        settings.setValue("authEmulatorHost", identity.server.hostAndPort());
        settings.setValue("storageEmulatorHost", files.server.hostAndPort());
        settings.setValue("functionsEmulatorHost", functionsServer.hostAndPort());
        settings.setValue("firestoreEmulatorHost", "127.0.0.1:1");  // never reached here
    }
    QSettings settings(dir.filePath("corvane-desktop.ini"), QSettings::IniFormat);
    // Comes before any use of the default instances below, since this call is what points them at
    // the loopback servers.
    cloudapp::CloudApp::initializeApp(cloudapp::CloudOptions::fromSettings(settings, dir.filePath("data")));

    // Signing in first gives the later upload and function call their token; neither is handed one
    // here.
    runTask(auth::Auth::instance().signInWithEmailAndPassword(identity.kEmail, identity.kPassword));
    EXPECT_EQ(auth::Auth::instance().currentUser()->uid, identity.kUid);
    // The settings' API key travels in the address of the very first identity request.
    EXPECT_EQ(QUrlQuery(identity.server.requests()[0].url()).queryItemValue("key"), "test-api-key");

    QFile photo(dir.filePath("photo.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    photo.close();
    const QString url = runTask(storage::Storage::instance().putFile(photo.fileName(), "user_profiles/uid-owner.jpg"));
    // The slash inside the object's path is sent as %2F, so the whole path is one segment of the
    // address. Only the start is compared; what follows is left open.
    EXPECT_TRUE(url.startsWith(files.server.origin() + "/v0/b/corvane.appspot.com/o/user_profiles%2Fuid-owner.jpg"));
    EXPECT_EQ(files.server.requests().last().header("Authorization"), "Bearer id-token-1");

    EXPECT_EQ(runTask(functions::Functions::instance().call("createConnectOnboardingLink")),
              (firestore::Map{{"url", "https://x.invalid"}}));
    const HttpRequest& call = functionsServer.requests().last();
    // The emulator's form of the address: project, region, function. The settings name no project,
    // so "corvane" comes from the defaults.
    EXPECT_EQ(call.target, "/corvane/us-central1/createConnectOnboardingLink");
    EXPECT_EQ(call.header("Authorization"), "Bearer id-token-1");
}
