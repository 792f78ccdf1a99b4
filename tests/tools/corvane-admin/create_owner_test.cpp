#include "admin_tool.h"

#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/firestore/snapshots.h"
#include "support/run_task.h"

#include <QRegularExpression>

using namespace admin_testing;
using testing_support::runTask;

namespace {

// Signs in through the library over the store the tool wrote; returns the user or the code.
std::variant<auth::User, QString> signIn(firestore::Firestore& db, const QString& email,
                                        const QString& password) {
    auth::Auth client(std::make_shared<auth::EmbeddedIdentityBackend>(db),
                      std::make_shared<auth::MemoryCredentialStore>(), "test:session");
    try {
        return runTask(client.signInWithEmailAndPassword(email, password));
    } catch (const async::CloudError& e) {
        return e.code();
    }
}

}  // namespace

TEST(CorvaneAdmin, CreatedOwnerCanSignInAndOwnsAnEmptySalon) {
    AdminTool tool;
    const ToolRun r = tool.run({"create-owner", "--email", "Nadia@Salon.ma", "--name", "Nadia B."},
                               "typed-secret-42\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("typed-secret-42"));  // a password given is never echoed
    EXPECT_FALSE(r.out.contains("Password"));

    auto db = tool.openStore();
    const auto user = signIn(*db, "nadia@salon.ma", "typed-secret-42");
    ASSERT_TRUE(std::holds_alternative<auth::User>(user)) << std::get<QString>(user).toStdString();
    const QString uid = std::get<auth::User>(user).uid;
    EXPECT_EQ(std::get<QString>(signIn(*db, "nadia@salon.ma", "typed-secret-43")), "wrong-password");

    const auto userDoc = runTask(db->doc("users/" + uid).get());
    ASSERT_TRUE(userDoc.exists());
    EXPECT_EQ(userDoc.get("userType"), firestore::Value("owner"));
    EXPECT_EQ(userDoc.get("fullName"), firestore::Value("Nadia B."));
    EXPECT_EQ(userDoc.get("email"), firestore::Value("Nadia@Salon.ma"));
    EXPECT_TRUE(userDoc.get("createdAt").isTimestamp());

    const auto salons = runTask(
        db->collection("salons").where("ownerId", firestore::Op::Equal, uid).get());
    ASSERT_EQ(salons.size(), 1u);
    EXPECT_TRUE(salons.docs()[0].get("createdAt").isTimestamp());
    EXPECT_TRUE(salons.docs()[0].get("services").isArray());
}

TEST(CorvaneAdmin, WithoutInputAPasswordIsGeneratedAndShownOnce) {
    AdminTool tool;
    const ToolRun r = tool.run({"create-owner", "--email", "demo@corvane.local"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto match = QRegularExpression("Password \\(shown only now\\): (\\S+)").match(r.out);
    ASSERT_TRUE(match.hasMatch()) << r.out.toStdString();
    const QString password = match.captured(1);
    EXPECT_GE(password.size(), 16);
    EXPECT_EQ(r.out.count(password), 1);

    auto db = tool.openStore();
    EXPECT_TRUE(std::holds_alternative<auth::User>(signIn(*db, "demo@corvane.local", password)));
}

TEST(CorvaneAdmin, RefusesASecondOwnerWithTheSameEmailAndBadInput) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "a@salon.ma"}, "first-pass\n").exitCode, 0);
    const ToolRun again = tool.run({"create-owner", "--email", "A@salon.ma"}, "second-pass\n");
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("email-already-in-use")) << again.err.toStdString();

    const ToolRun weak = tool.run({"create-owner", "--email", "b@salon.ma"}, "123\n");
    EXPECT_NE(weak.exitCode, 0);
    EXPECT_TRUE(weak.err.contains("weak-password"));
    EXPECT_FALSE(weak.err.contains("123\n"));

    EXPECT_EQ(tool.run({"create-owner"}).exitCode, 2);
    EXPECT_EQ(tool.run({"launch-rockets"}).exitCode, 2);

    auto db = tool.openStore();
    EXPECT_EQ(runTask(db->collection("users").get()).size(), 1u);
}

TEST(CorvaneAdmin, OutboxShowsWhatTheBackendsSent) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "owner@salon.ma"}, "owner-pass\n").exitCode, 0);
    EXPECT_TRUE(tool.run({"outbox"}).out.contains("empty"));
    {
        auto db = tool.openStore();
        auth::EmbeddedIdentityBackend backend(*db);
        runTask(backend.sendPasswordResetEmail("owner@salon.ma"));
    }
    const ToolRun r = tool.run({"outbox"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("password-reset  to owner@salon.ma")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("réinitialiser"));
}

TEST(CorvaneAdmin, StoreHeldByAnotherProcessIsReportedClearly) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"outbox"}).exitCode, 0);
    auto held = tool.openStore();
    const ToolRun r = tool.run({"outbox"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("unavailable")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("close it first"));
}
