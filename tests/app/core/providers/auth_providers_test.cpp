/*
 * Follows the signed-in user's record through userModelProvider while accounts sign in, refresh
 * their token, switch and sign out. A load reads the user document from the embedded database, and
 * when that finds nothing it turns to the REST server, so the tests count database reads and
 * server requests to see how many loads ran. The usual order is to store the record, sign in,
 * listen, then wait for the value. Retries run on the fake clock, while the waiting helpers use
 * real time.
 */
#include "app/core/providers/auth_providers.h"

#include "app/core/services/auth_test_world.h"
#include "platform/firestore/embedded_backend.h"
#include "platform/state/container.h"

#include <QElapsedTimer>

using firestore::Timestamp;
using namespace testing_support;
using namespace std::chrono_literals;

namespace {

using UserValue = state::AsyncValue<std::optional<UserModel>>;

class UserModelProviderTest : public ::testing::Test, public AuthServiceWorld {
protected:
    // The callback writes to m_values, which is declared last and therefore destroyed first.
    // Cancelling here, before members go, keeps a late value from reaching a destroyed vector.
    ~UserModelProviderTest() override { m_listening.cancel(); }

    void listen() {
        m_listening = m_container.listen(userModelProvider, [this](const UserValue& v) { m_values.push_back(v); });
    }
    UserValue current() { return m_container.read(userModelProvider); }
    // Serves the event loop until done() holds (or a second passed).
    template <class F>
    void waitUntil(F done) {
        // Measures real time, so waiting does not advance the clock that times the retries.
        // Reaching the limit raises no failure; callers must check the condition again afterwards.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 1000) drainEvents(1);
        // One more round lets work queued by the final change finish before the test looks at the
        // counts.
        drainEvents();
    }
    // Until a record of the signed-in account was loaded.
    void waitForRecord() {
        // A finished load may still hold no record, so both conditions are needed. The tests
        // assert the record again before dereferencing it, as this wait can run out.
        waitUntil([this] { return !current().isLoading() && current().valueOr(std::nullopt); });
    }
    void putOwner() {
        putUser({{"userType", "owner"}, {"fullName", "Nadia"}, {"createdAt", Timestamp{1'700'000'000, 0}}});
    }
    int userReads() { return db->embedded()->readCount("users/" + owner.uid); }

    state::Container m_container;
    async::Subscription m_listening;
    std::vector<UserValue> m_values;
};

TEST_F(UserModelProviderTest, NobodySignedInGivesNoneWithoutAnyRead) {
    // The record exists, so a wrongly started load would have something to read and would raise
    // the count.
    putOwner();
    listen();
    waitUntil([this] { return !current().isLoading(); });
    // Gives a late read the chance to appear before the counts are expected to be zero.
    for (int i = 0; i < 5; ++i) drainEvents();
    ASSERT_TRUE(current().hasValue());
    EXPECT_FALSE(current().isLoading());
    EXPECT_EQ(current().value(), std::nullopt);
    EXPECT_EQ(userReads(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UserModelProviderTest, AForcedTokenRefreshDoesNotStartANewLoad) {
    putOwner();
    signIn();
    // Created before listening so that it sees the token changes the load causes.
    auth_testing::Recorder tokens(*client);
    listen();
    waitForRecord();
    ASSERT_TRUE(current().valueOr(std::nullopt));
    EXPECT_EQ(current().value()->userType(), UserType::owner);
    // Let every refresh the load caused come through the identity stream.
    for (int i = 0; i < 20; ++i) drainEvents();
    // Without at least two emissions no refresh took place, and the single read below would prove
    // nothing.
    ASSERT_GE(tokens.values.size(), 2u) << "the load refreshed the token";
    EXPECT_EQ(userReads(), 1);
    EXPECT_EQ(log.lines.filter("Fetching user model (SDK)").size(), 1);
    EXPECT_TRUE(current().hasValue() && !current().isLoading());
}

TEST_F(UserModelProviderTest, ThreeTriesThreeSecondsApartThenNone) {
    signIn();
    // No user document is stored, so each try misses in the database and then gets this 404 from
    // the server.
    server.answer(RestTestServer::Answer{404, R"({"error":{"code":404}})"});
    listen();
    // A try is over when its REST read has printed its failure; only then does the wait start.
    auto triesDone = [this] { return log.lines.filter("REST failed with status 404").size(); };
    auto waitForTries = [&](int n) { waitUntil([&] { return triesDone() >= n; }); };
    waitForTries(1);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(current().isLoading());

    // Stops one millisecond short of the three seconds; the next advance of 1 ms completes them,
    // which pins the delay from both sides.
    clock.advance(2999ms);
    drainEvents();
    EXPECT_EQ(server.requests().size(), 1) << "the second try waits three seconds";
    clock.advance(1ms);
    waitForTries(2);
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(current().isLoading());

    clock.advance(3s);
    waitForTries(3);
    // The third failure is logged before the provider settles, so the end of loading needs its own
    // wait.
    waitUntil([this] { return !current().isLoading(); });
    EXPECT_EQ(server.requests().size(), 3);
    ASSERT_TRUE(current().hasValue());
    EXPECT_EQ(current().value(), std::nullopt);
    EXPECT_EQ(userReads(), 3);

    // Ten times the retry delay, ample for a fourth try to show itself.
    clock.advance(30s);
    drainEvents();
    EXPECT_EQ(server.requests().size(), 3) << "no fourth try";
}

TEST_F(UserModelProviderTest, SignOutGivesNoneAtOnce) {
    putOwner();
    signIn();
    listen();
    waitForRecord();
    ASSERT_TRUE(current().valueOr(std::nullopt));
    runTask(m_container.read(authServiceProvider)->signOut());
    waitUntil([this] { return !current().valueOr(std::nullopt); });
    EXPECT_FALSE(current().isLoading());
    EXPECT_EQ(current().value(), std::nullopt);
    // Still the one read from before: signing out clears the value without loading again.
    EXPECT_EQ(userReads(), 1);
}

TEST_F(UserModelProviderTest, AnotherAccountLoadsItsOwnRecord) {
    putOwner();
    const auth::User second = runTask(backend->createAccount("second@salon.ma", "another-pass"));
    runTask(db->collection("users").doc(second.uid).set(
        {{"userType", "client"}, {"createdAt", Timestamp{1'700'000'000, 0}}}));
    signIn();
    listen();
    waitForRecord();
    ASSERT_TRUE(current().valueOr(std::nullopt));
    EXPECT_EQ(current().value()->id(), owner.uid);
    signIn("second@salon.ma", "another-pass");
    // Waits for the second account's id, because the first record may still be current just after
    // the switch and any record would satisfy a weaker condition.
    waitUntil([&] { return current().valueOr(std::nullopt) && current().value()->id() == second.uid; });
    ASSERT_TRUE(current().valueOr(std::nullopt));
    EXPECT_EQ(current().value()->userType(), UserType::client);
}

}  // namespace
