/*
 * Follows the deletion of an owner's account through AuthService: which documents, photo and
 * identity go, which stay, in what order, and what happens when a step is refused. The tests seed
 * data, sign in, move the fake clock, delete, then look at the database, the files and the
 * recorded commits. The identity service keeps its accounts and sessions in the same database
 * under paths starting with "_auth", so tests can inspect or alter them there and must filter them
 * out when counting data writes. AuthService is given no clients; it finds them through the global
 * instances set by the fixture.
 */
#include "app/core/services/auth_service.h"

#include "platform/async/fake_clock.h"
#include "platform/auth/embedded_identity_backend.h"
#include "platform/auth/memory_credential_store.h"
#include "platform/storage/embedded_storage.h"
#include "recording_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

const QString kEmail = "owner@salon.ma";
const QString kPassword = "correct-horse";

// A file store whose deletions always fail.
class BrokenStorage final : public storage::Storage {
public:
    // With no co_await in the body this is an ordinary function, so the error is thrown by the
    // call itself and not when the task is awaited. The same goes for the two deletions below.
    QCoro::Task<QString> putBytes(QByteArray, QString, QString = {}) override { throw async::CloudError("unavailable"); }
    QCoro::Task<> deleteByUrl(QString) override { throw async::CloudError("unavailable"); }
    QCoro::Task<> deleteByPath(QString) override { throw async::CloudError("unavailable"); }
    // Even looking up a path fails, so a caller that does this before deleting meets an error
    // there too.
    QString objectPathOf(const QString&) const override { throw async::CloudError("invalid-argument"); }
};

// The owner's world: the embedded identity service and file store over a recording database,
// installed as the application's clients, on a fake clock.
class AccountDeletionTest : public RecordingFixture {
protected:
    // The global instances receive plain pointers to members, which are already built when this
    // body runs. The destructor clears both before the members are destroyed.
    AccountDeletionTest() {
        auth::Auth::setInstance(m_client.get());
        storage::Storage::setInstance(&m_files);
    }
    ~AccountDeletionTest() override {
        storage::Storage::setInstance(nullptr);
        auth::Auth::setInstance(nullptr);
    }

    // Read from m_owner at each call, so it follows when a test creates the account again.
    QString uid() const { return m_owner.uid; }
    // Clears the record afterwards, so commits holds only what the test does next. The sign-in
    // takes its time from the fake clock, so a later advance is exactly its age.
    void signIn() {
        runTask(m_client->signInWithEmailAndPassword(kEmail, kPassword));
        m_backend->commits.clear();
    }
    // Goes through a local file because putFile takes a path. A failed assertion leaves only this
    // helper, and the calling test carries on.
    void putPhoto(const QString& objectPath) {
        const QString local = m_dir.filePath("photo.jpg");
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        file.close();
        runTask(m_files.putFile(local, objectPath));
    }
    // Looks at the disk directly, so the answer does not depend on the store's own methods.
    bool hasPhoto(const QString& objectPath) { return QFile::exists(m_files.root() + "/" + objectPath); }
    bool accountExists() { return exists("_auth_accounts/" + uid()); }

    // Everything the deletion may touch, and what it must leave alone.
    void seedOwnerData() {
        put("users/" + uid(), {{"email", kEmail}, {"userType", "owner"}});
        put("users/client", {{"userType", "client"}});
        // The owner is the client of this booking in someone else's salon, so it goes with the
        // account although that salon stays.
        put("appointments/booked", {{"clientId", uid()}, {"salonId", "elsewhere"}});
        put("appointments/othersBooking", {{"clientId", "client"}, {"salonId", "elsewhere"}});
        put("notifications/n1", {{"userId", uid()}});
        put("notifications/n2", {{"userId", "client"}});
        put("points/p1", {{"userId", uid()}});
        put("salons/s1", {{"ownerId", uid()}, {"name", "Salon"}});
        put("salons/s1/teamMembers/m1", {{"name", "Sara"}});
        put("salons/s1/teamMembers/m2", {{"name", "Lina"}});
        put("salons/s1/clientSummaries/c1", {{"visits", 3}});
        put("salons/elsewhere", {{"ownerId", "someoneElse"}});
        // Each collection gets one document of the owner's salon and one of another salon, so a
        // deletion that forgets to filter by salon shows up.
        for (const char* collection : {"appointments", "promotions", "charges", "reviews", "waitlist", "inventory",
                                       "products", "orders", "reviewRewards"}) {
            put(QStringLiteral("%1/%1-s1").arg(collection), {{"salonId", "s1"}});
            put(QStringLiteral("%1/%1-elsewhere").arg(collection), {{"salonId", "elsewhere"}});
        }
        put("appointments/appointments-s1/private/contact", {{"clientName", "Nadia"}});
        put("conversations/chatty", {{"participants", Array{uid(), "client"}}});
        for (int i = 0; i < 30; ++i) put(QStringLiteral("conversations/chatty/messages/m%1").arg(i), {{"text", "hi"}});
        // The owner is second here and first in the other conversation, so the search must not
        // depend on the position. This one also has no messages.
        put("conversations/quiet", {{"participants", Array{"client", uid()}}});
        put("conversations/others", {{"participants", Array{"client", "someoneElse"}}});
        put("conversations/others/messages/m0", {{"text", "hello"}});
        putPhoto("user_profiles/" + uid() + ".jpg");
        putPhoto("user_profiles/client.jpg");
    }
    // Some of these belong to the deleted salon and still stay: its products, orders and review
    // rewards, its client summaries, and the private contact under its appointment. Deleting a
    // Firestore document does not delete the documents beneath it.
    QStringList untouched() const {
        return {"users/client", "appointments/othersBooking", "notifications/n2", "salons/elsewhere",
                "salons/s1/clientSummaries/c1", "appointments/appointments-s1/private/contact",
                "products/products-s1", "orders/orders-s1", "reviewRewards/reviewRewards-s1",
                "appointments/appointments-elsewhere", "inventory/inventory-elsewhere",
                "conversations/others", "conversations/others/messages/m0"};
    }
    // Messages m0 and m29 stand for all 30. Of the nine collections seeded by salon, only the six
    // listed in the loop are emptied of the salon's documents.
    QStringList deleted() const {
        QStringList paths{"users/" + uid(), "appointments/booked", "notifications/n1", "points/p1", "salons/s1",
                          "salons/s1/teamMembers/m1", "salons/s1/teamMembers/m2", "conversations/chatty",
                          "conversations/chatty/messages/m0", "conversations/chatty/messages/m29",
                          "conversations/quiet"};
        for (const char* collection : {"appointments", "promotions", "charges", "reviews", "waitlist", "inventory"})
            paths << QStringLiteral("%1/%1-s1").arg(collection);
        return paths;
    }
    // The writes of the application, without the identity service's own bookkeeping.
    std::vector<std::vector<firestore::Write>> dataCommits() const {
        // A commit is judged by the path of its first write alone.
        std::vector<std::vector<firestore::Write>> out;
        for (const auto& commit : m_backend->commits)
            if (!commit.front().path.startsWith("_auth")) out.push_back(commit);
        return out;
    }
    // Needs seedOwnerData to have run, since it expects each of those documents and the photo to
    // be there.
    void expectNothingDeleted() {
        for (const QString& path : deleted()) EXPECT_TRUE(exists(path)) << path.toStdString();
        EXPECT_TRUE(hasPhoto("user_profiles/" + uid() + ".jpg"));
        EXPECT_TRUE(accountExists());
    }

    // The order of these members matters: the clock is in place before the account is created,
    // m_identity comes before m_owner and m_client, which use it, and m_dir before m_files.
    async::FakeClock m_clock;
    async::ScopedClock m_scopedClock{m_clock};
    std::shared_ptr<auth::EmbeddedIdentityBackend> m_identity = std::make_shared<auth::EmbeddedIdentityBackend>(m_db);
    // Created directly at the identity service, so the application's client is not signed in until
    // signIn() is called.
    auth::User m_owner = runTask(m_identity->createAccount(kEmail, kPassword));
    std::unique_ptr<auth::Auth> m_client = std::make_unique<auth::Auth>(
        m_identity, std::make_shared<auth::MemoryCredentialStore>(), QStringLiteral("test:session"));
    QTemporaryDir m_dir;
    storage::EmbeddedStorage m_files{m_dir.path()};
};

TEST_F(AccountDeletionTest, WithoutASignedInUserItFailsBeforeAnyRequest) {
    seedOwnerData();
    try {
        runTask(AuthService().deleteAccount());
        FAIL() << "expected a failure";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Non connecté");
    }
    EXPECT_TRUE(m_backend->commits.empty());
    expectNothingDeleted();
}

// The identity service accepts the deletion for 5 minutes after the sign-in; the last minute is
// kept for the deletion itself.
struct SignInAgeCase {
    std::chrono::seconds age;
    bool accepted;
};
// GoogleTest finds this by its name and shows the age in its messages, in place of the raw bytes
// of the struct.
void PrintTo(const SignInAgeCase& c, std::ostream* os) { *os << c.age.count() << " s"; }

class SignInAgeTest : public AccountDeletionTest, public ::testing::WithParamInterface<SignInAgeCase> {};

TEST_P(SignInAgeTest, AnOldSignInIsRefusedBeforeAnythingIsDeleted) {
    seedOwnerData();
    signIn();
    // Comes after the sign-in, so the session is exactly this old when the deletion starts.
    m_clock.advance(GetParam().age);

    if (GetParam().accepted) {
        runTask(AuthService().deleteAccount());
        EXPECT_FALSE(accountExists());
        return;
    }
    try {
        runTask(AuthService().deleteAccount());
        FAIL() << "expected requires-recent-login";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "requires-recent-login");
        // The settings screen recognises the case by the error's text.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("requires-recent-login"));
    }
    EXPECT_TRUE(m_backend->commits.empty());
    expectNothingDeleted();
    // A refusal does not sign the user out.
    EXPECT_TRUE(m_client->currentUser().has_value());
}

// The limit is inclusive: 4 minutes is accepted and one second more is refused, although the
// identity service itself would still allow it until 5.
INSTANTIATE_TEST_SUITE_P(Ages, SignInAgeTest,
                         ::testing::Values(SignInAgeCase{0s, true}, SignInAgeCase{4min, true},
                                           SignInAgeCase{4min + 1s, false}, SignInAgeCase{6min, false},
                                           SignInAgeCase{48h, false}));

TEST_F(AccountDeletionTest, ARecentSignInDeletesTheOwnersDataAndThenTheAccount) {
    seedOwnerData();
    signIn();
    m_clock.advance(2min);

    runTask(AuthService().deleteAccount());

    for (const QString& path : deleted()) EXPECT_FALSE(exists(path)) << path.toStdString();
    for (const QString& path : untouched()) EXPECT_TRUE(exists(path)) << path.toStdString();
    EXPECT_FALSE(hasPhoto("user_profiles/" + uid() + ".jpg"));
    EXPECT_TRUE(hasPhoto("user_profiles/client.jpg"));
    EXPECT_FALSE(accountExists());
    EXPECT_FALSE(m_client->currentUser().has_value());
    // The credentials must be gone too, not just the session.
    EXPECT_THROW(runTask(m_client->signInWithEmailAndPassword(kEmail, kPassword)), async::CloudError);

    // The user document goes last of the data, just before the account.
    const auto commits = dataCommits();
    // Stops here when nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(commits.empty());
    EXPECT_EQ(commits.back().size(), 1u);
    EXPECT_EQ(commits.back().front().path, "users/" + uid());
    // The 30 messages go in one batch, before their conversation.
    bool sawMessages = false;
    for (size_t i = 0; i < commits.size(); ++i) {
        if (!commits[i].front().path.startsWith("conversations/chatty/messages/")) continue;
        sawMessages = true;
        EXPECT_EQ(commits[i].size(), 30u);
        // Guards the access to the next commit below.
        ASSERT_LT(i + 1, commits.size());
        EXPECT_EQ(commits[i + 1].front().path, "conversations/chatty");
    }
    // Without this check the loop would also pass if no message had been deleted at all.
    EXPECT_TRUE(sawMessages);
}

TEST_F(AccountDeletionTest, AnOwnerWithoutSalonPhotoOrDataLosesTheAccountWithoutEmptyBatches) {
    put("users/" + uid(), {{"userType", "owner"}});
    // The only data besides the user document. There is no salon and no photo, and neither absence
    // may make the deletion fail.
    put("conversations/quiet", {{"participants", Array{uid()}}});
    signIn();

    runTask(AuthService().deleteAccount());

    EXPECT_FALSE(exists("conversations/quiet"));
    EXPECT_FALSE(accountExists());
    // The conversation, then the user document: no commit for the queries that found nothing.
    const auto commits = dataCommits();
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[0].front().path, "conversations/quiet");
    EXPECT_EQ(commits[1].front().path, "users/" + uid());
}

TEST_F(AccountDeletionTest, ASalonWithMoreThan500DocumentsInOneCollectionIsDeletedInBatches) {
    put("salons/s1", {{"ownerId", uid()}});
    // Not a multiple of 500, so the last batch is a partial one: 500 + 500 + 203.
    constexpr int kAppointments = 1203;
    firestore::WriteBatch seed = m_db.batch();
    for (int i = 0; i < kAppointments; ++i) {
        // Commits a full batch before the next write is added, so none goes past 500. The rest is
        // committed after the loop.
        if (seed.size() == 500) {
            runTask(seed.commit());
            seed = m_db.batch();
        }
        seed.set(m_db.doc(QStringLiteral("appointments/a%1").arg(i)), {{"salonId", "s1"}});
    }
    runTask(seed.commit());
    // Also clears the record, so batches from the seeding cannot be counted as deletions.
    signIn();

    runTask(AuthService().deleteAccount());

    EXPECT_EQ(runTask(m_db.collection("appointments").count()), 0);
    std::vector<size_t> appointmentBatches;
    for (const auto& commit : dataCommits())
        if (commit.front().path.startsWith("appointments/")) appointmentBatches.push_back(commit.size());
    EXPECT_EQ(appointmentBatches, (std::vector<size_t>{500, 500, 203}));
    EXPECT_FALSE(accountExists());
}

TEST_F(AccountDeletionTest, APhoneSignInIsUnlinkedBeforeTheAccountGoes) {
    for (const bool hasPhone : {false, true}) {
        SCOPED_TRACE(hasPhone ? "with phone" : "password only");
        // The first pass finds the account made by the fixture. That pass deletes it, so the
        // second creates a new one and stores it in m_owner, which keeps uid() correct.
        if (accountExists()) runTask(m_client->signOut());
        else m_owner = runTask(m_identity->createAccount(kEmail, kPassword));
        const Array providers = hasPhone ? Array{"password", "phone"} : Array{"password"};
        // Puts the phone provider straight into the stored account, with no real phone sign-in. It
        // comes before signIn() so that the session starts with these providers and this write is
        // not in the record.
        runTask(m_db.doc("_auth_accounts/" + uid()).update({{"providerIds", providers}}));
        signIn();

        runTask(AuthService().deleteAccount());

        // Searches all commits, since dataCommits() would leave out the account's path. It stays
        // false when providerIds is never written, as the pass with only a password requires.
        bool unlinked = false;
        for (const auto& commit : m_backend->commits)
            for (const auto& write : commit)
                if (write.path == "_auth_accounts/" + uid() && write.data.contains("providerIds"))
                    unlinked = write.data.at("providerIds") == Value(Array{"password"});
        EXPECT_EQ(unlinked, hasPhone);
        EXPECT_FALSE(accountExists());
    }
}

TEST_F(AccountDeletionTest, APhotoThatCannotBeDeletedDoesNotStopTheDeletion) {
    BrokenStorage broken;
    // Takes the place of the fixture's store for this test; the fixture's destructor resets the
    // instance.
    storage::Storage::setInstance(&broken);
    put("users/" + uid(), {{"userType", "owner"}});
    signIn();

    runTask(AuthService().deleteAccount());

    EXPECT_FALSE(exists("users/" + uid()));
    EXPECT_FALSE(accountExists());
}

TEST_F(AccountDeletionTest, ARefusalAtTheLastStepPutsTheUserDocumentBack) {
    seedOwnerData();
    signIn();
    // The identity service judges by the session's own sign-in, which an account signed in more
    // recently elsewhere no longer shows: make this session's sign-in old behind the client's back.
    const auto sessions =
        runTask(m_db.collection("_auth_sessions").where("uid", firestore::Op::Equal, uid()).get());
    ASSERT_EQ(sessions.size(), 1u);
    // One hour back is past the 5 minutes of the identity service, while the client still believes
    // it has just signed in. Its own check therefore passes, and the refusal comes only after the
    // data has been deleted.
    runTask(sessions.docs().front().reference().update(
        {{"signedInAt", firestore::Timestamp::fromDateTime(m_clock.now().addSecs(-3600))}}));

    EXPECT_THROW(runTask(AuthService().deleteAccount()), async::CloudError);

    // Both fields must be back, not just an empty document. Only the user document is checked
    // here, not the rest of the owner's data.
    EXPECT_EQ(get("users/" + uid()), (Map{{"email", kEmail}, {"userType", "owner"}}));
    EXPECT_TRUE(accountExists());
}

}  // namespace
