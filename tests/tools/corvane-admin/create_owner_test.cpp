/*
 * These cases run the built corvane-admin as a separate process, then open the store it wrote and
 * check the result through the auth and firestore libraries. Each of them builds its own
 * AdminTool, and with it a new temporary data folder, so no case sees the accounts of another. One
 * process holds the store at a time: a run that writes has to end before openStore, and a handle
 * still open makes a run that needs the store fail. The last case calls admin::createOwner in this
 * process instead, over an in-memory store, because it has to make a write fail.
 */
#include "admin_tool.h"

#include "platform/auth/auth.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/cloudapp/outbox.h"
#include "platform/firestore/snapshots.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/storage/embedded_storage.h"
#include "support/run_task.h"
#include "tools/corvane-admin/create_owner.h"

#include <QRegularExpression>

using namespace admin_testing;
using testing_support::runTask;

namespace {

// Signs in through the library over the store the tool wrote; returns the user or the code.
std::variant<auth::User, QString> signIn(firestore::Firestore& db, const QString& email,
                                        const QString& password) {
    // Backend and credential store are built anew on each call, so no client session passes from
    // one call to the next; what two calls share is db.
    auth::Auth client(std::make_shared<auth::EmbeddedIdentityBackend>(db),
                      std::make_shared<auth::MemoryCredentialStore>(), "test:session");
    try {
        return runTask(client.signInWithEmailAndPassword(email, password));
    } catch (const async::CloudError& e) {
        // A refusal comes back as a value, so callers can compare its code. std::get<QString> on a
        // sign-in that worked throws, which fails the case.
        return e.code();
    }
}

// The generated password a run shows: long, and shown once; empty (a failure) when it shows none.
QString shownPassword(const ToolRun& r) {
    // \S+ takes everything up to the next white space, so this relies on a password without spaces
    // that ends with its line.
    const auto match = QRegularExpression("Password \\(shown only now\\): (\\S+)").match(r.out);
    EXPECT_TRUE(match.hasMatch()) << r.out.toStdString();
    // ASSERT_* needs a function that returns void, so the failure is recorded with EXPECT and an
    // empty string is returned; the callers assert on that and stop.
    if (!match.hasMatch()) return {};
    const QString password = match.captured(1);
    EXPECT_GE(password.size(), 16);
    // Counted over the whole output, so a second showing anywhere else in it fails too.
    EXPECT_EQ(r.out.count(password), 1);
    return password;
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
    // The address was given with capitals and is used here in lower case: sign-in has to ignore
    // case, while the user document below keeps the address as typed.
    const auto user = signIn(*db, "nadia@salon.ma", "typed-secret-42");
    // The text after << is evaluated only when the assertion fails, which is when user does hold
    // the QString. As a fatal check it also protects the std::get on the next line.
    ASSERT_TRUE(std::holds_alternative<auth::User>(user)) << std::get<QString>(user).toStdString();
    const QString uid = std::get<auth::User>(user).uid;
    EXPECT_EQ(std::get<QString>(signIn(*db, "nadia@salon.ma", "typed-secret-43")), "wrong-password");

    const auto userDoc = runTask(db->doc("users/" + uid).get());
    ASSERT_TRUE(userDoc.exists());
    EXPECT_EQ(userDoc.get("userType"), firestore::Value("owner"));
    EXPECT_EQ(userDoc.get("fullName"), firestore::Value("Nadia B."));
    EXPECT_EQ(userDoc.get("email"), firestore::Value("Nadia@Salon.ma"));
    EXPECT_TRUE(userDoc.get("createdAt").isTimestamp());

    // The salon is looked up by its ownerId, which ties it to the uid that sign-in returned and
    // shows that one owner got exactly one salon.
    const auto salons = runTask(
        db->collection("salons").where("ownerId", firestore::Op::Equal, uid).get());
    ASSERT_EQ(salons.size(), 1u);
    EXPECT_TRUE(salons.docs()[0].get("createdAt").isTimestamp());
    EXPECT_TRUE(salons.docs()[0].get("services").isArray());
}

TEST(CorvaneAdmin, WithoutInputAPasswordIsGeneratedAndShownOnce) {
    AdminTool tool;
    // With no input passed, run() writes nothing and closes the channel, so the tool meets the end
    // of its input at once and has to make up a password.
    const ToolRun r = tool.run({"create-owner", "--email", "demo@corvane.local"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString password = shownPassword(r);
    ASSERT_FALSE(password.isEmpty());

    auto db = tool.openStore();
    EXPECT_TRUE(std::holds_alternative<auth::User>(signIn(*db, "demo@corvane.local", password)));
}

TEST(CorvaneAdmin, RefusesASecondOwnerWithTheSameEmailAndBadInput) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "a@salon.ma"}, "first-pass\n").exitCode, 0);
    // Differs from the first address only in the case of one letter, so it must count as the same
    // account.
    const ToolRun again = tool.run({"create-owner", "--email", "A@salon.ma"}, "second-pass\n");
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("email-already-in-use")) << again.err.toStdString();

    const ToolRun weak = tool.run({"create-owner", "--email", "b@salon.ma"}, "123\n");
    EXPECT_NE(weak.exitCode, 0);
    EXPECT_TRUE(weak.err.contains("weak-password"));
    // The line break is part of the search, so this looks for the password echoed at the end of a
    // line and not for the digits 123 inside other text.
    EXPECT_FALSE(weak.err.contains("123\n"));

    auto db = tool.openStore();
    // One user document for three runs: neither the duplicate nor the weak password left one
    // behind.
    EXPECT_EQ(runTask(db->collection("users").get()).size(), 1u);
}

// One-time codes for walk-in bookings are read in the outbox while the booking dialog waits, so
// the outbox is read while the program runs and holds the store.
TEST(CorvaneAdmin, OutboxShowsWhatTheBackendsSentWhileTheStoreIsHeld) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "owner@salon.ma"}, "owner-pass\n").exitCode, 0);
    EXPECT_TRUE(tool.run({"outbox"}).out.contains("empty"));

    auto held = tool.openStore();  // as the running program holds it
    // The deliverer writes to the outbox of the data folder that the tool is given, so a message
    // sent by this process is one the separate tool process can list.
    auth::EmbeddedIdentityBackend backend(*held, cloudapp::Outbox::inDataFolder(tool.dataDir()).deliverer());
    runTask(backend.sendPasswordResetEmail("owner@salon.ma"));
    // held is still open here, so exit code 0 shows that the outbox command works without opening
    // the store for itself.
    const ToolRun r = tool.run({"outbox"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("password-reset  to owner@salon.ma")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("réinitialiser"));
}

TEST(CorvaneAdmin, StoreHeldByAnotherProcessIsReportedClearly) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "owner@salon.ma"}, "owner-pass\n").exitCode, 0);
    // Must stay in scope until the run below has ended, since it is what makes the store
    // unavailable. The expected exit code is 1, while refused arguments give 2.
    auto held = tool.openStore();
    const ToolRun r = tool.run({"seed-demo", "--email", "owner@salon.ma"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("unavailable")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("close it first"));
}

// Every refusal of the arguments prints the usage line and the reason, and changes nothing.
TEST(CorvaneAdmin, BadArgumentsPrintTheUsageLineAndTheReason) {
    AdminTool tool;
    const QString range = "--appointments must be a whole number from 1 to 20000";
    // Each pair holds the arguments and a part of the expected message. For the range, 0 and 20001
    // lie just outside it; 2000000000 still fits a 32-bit int, but 99999999999 does not and must
    // be refused rather than wrapped into some other number.
    const std::pair<QStringList, QString> cases[] = {
        {{}, "no command given"},
        {{"launch-rockets"}, "unknown command \"launch-rockets\""},
        {{"create-owner", "--email", "a@salon.ma", "extra"}, "unexpected argument \"extra\" after create-owner"},
        {{"outbox", "now"}, "unexpected argument \"now\" after outbox"},
        {{"outbox", "--email", "a@salon.ma"}, "outbox takes no --email"},
        {{"create-owner", "--email", "a@salon.ma", "--appointments", "5"}, "create-owner takes no --appointments"},
        {{"outbox", "--bogus"}, "Unknown option 'bogus'"},
        {{"create-owner"}, "create-owner needs --email"},
        {{"set-password"}, "set-password needs --email"},
        {{"seed-demo", "--email", "a@salon.ma", "--appointments", "2000000000"}, range},
        {{"seed-demo", "--email", "a@salon.ma", "--appointments", "99999999999"}, range},
        {{"seed-demo", "--email", "a@salon.ma", "--appointments", "20001"}, range},
        {{"seed-demo", "--email", "a@salon.ma", "--appointments", "0"}, range},
        {{"seed-demo", "--email", "a@salon.ma", "--appointments", "-3"}, range},
        {{"seed-demo", "--email", "a@salon.ma", "--appointments", "many"}, range},
    };
    for (const auto& [args, reason] : cases) {
        // A usable password is supplied each time, so a create-owner that slipped past the
        // argument checks could really create an account, which the check after the loop would
        // find.
        const ToolRun r = tool.run(args, "a-password\n");
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("usage: corvane-admin <command> [options]\n")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(reason)) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // All the runs shared this data folder, so one look at the end covers every case of the table.
    auto db = tool.openStore();
    EXPECT_TRUE(runTask(db->collection("_auth_accounts").get()).empty());
}

// The way back in for an owner who forgot the password: a new one, shown once, and every
// session of the account ended.
TEST(CorvaneAdmin, SetPasswordGivesANewPasswordAndEndsEverySession) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "owner@salon.ma"}, "forgotten-pass\n").exitCode, 0);
    QString keptSession;
    {
        // The inner scope closes the store before set-password runs, as that process has to open
        // it. The refresh token is copied out first, to be tried again after the change.
        auto db = tool.openStore();
        auth::EmbeddedIdentityBackend backend(*db);
        keptSession = runTask(backend.signInWithPassword("owner@salon.ma", "forgotten-pass")).refreshToken;
        // These failures must not stand in the way of the new password, which is tried further
        // down.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(std::get<QString>(signIn(*db, "owner@salon.ma", "guess")), "wrong-password");
    }

    // No input is given, so the password is generated, and the address in capitals must still find
    // the account.
    const ToolRun r = tool.run({"set-password", "--email", "OWNER@salon.ma"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString password = shownPassword(r);
    ASSERT_FALSE(password.isEmpty());

    auto db = tool.openStore();
    auth::EmbeddedIdentityBackend backend(*db);
    // Written as try and catch because the error's code is checked as well, not just that
    // something is thrown.
    try {
        runTask(backend.refreshSession(keptSession));
        ADD_FAILURE() << "the old session goes on";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "user-token-expired");
    }
    // Signing in works at once, the failed attempts before forgotten.
    EXPECT_TRUE(std::holds_alternative<auth::User>(signIn(*db, "owner@salon.ma", password)));
    EXPECT_EQ(std::get<QString>(signIn(*db, "owner@salon.ma", "forgotten-pass")), "wrong-password");

    const ToolRun nobody = tool.run({"set-password", "--email", "nobody@salon.ma"});
    db.reset();
    EXPECT_EQ(nobody.exitCode, 1);
}

// The account, its user document and its salon are one commit: a failure leaves no account
// whose sign-in would wait for ever, and shows no password.
TEST(CorvaneAdminInProcess, CreateOwnerStoresTheAccountWithItsDocumentsOrNothing) {
    auto db = firestore::Firestore::inMemory();
    QTemporaryDir dataDir;
    storage::EmbeddedStorage files(dataDir.path());
    QString printed;
    QString errors;
    QTextStream out(&printed);
    QTextStream err(&errors);
    const admin::Context ctx{*db, files, out, err};
    admin::OwnerRequest request;
    request.email = "owner@salon.ma";
    // The failure hits one call only, so the second createOwner below, with the same request, goes
    // through.
    db->embedded()->failNext("salons", "unavailable");
    EXPECT_THROW(runTask(admin::createOwner(ctx, request)), async::CloudError);
    // Both account collections are read directly, because a leftover there would not show in users
    // or salons and could make the second attempt fail as a duplicate.
    for (const char* collection : {"_auth_accounts", "_auth_emails", "users", "salons"})
        EXPECT_TRUE(runTask(db->collection(collection).get()).empty()) << collection;
    EXPECT_FALSE(printed.contains("Password"));

    // printed gathers the output of both attempts, so the check that it holds no password has to
    // come before this call.
    const admin::CreatedOwner created = runTask(admin::createOwner(ctx, request));
    EXPECT_TRUE(runTask(db->doc("users/" + created.uid).get()).exists());
    EXPECT_TRUE(runTask(db->doc("salons/" + created.salonId).get()).exists());
    EXPECT_TRUE(printed.contains("Password (shown only now): "));
}
