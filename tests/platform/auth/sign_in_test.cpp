/*
 * Checks which error code each kind of failed sign-in gives, how failures are counted per address,
 * and what the backend leaves in its store. The table test builds a new AuthWorld for each case,
 * while the others use the fixture's single world and its fake clock. The last test works on the
 * backend without a client, over a store on disk, because it must close and reopen that store.
 */
#include "auth_fixture.h"

#include "platform/firestore/embedded_backend.h"
#include "platform/firestore/snapshots.h"

using namespace auth_testing;

namespace {

struct Case {
    const char* code;
    QString email;
    QString password;
    // Brings the new world into the state the case needs, before the one attempt that is checked.
    std::function<void(AuthWorld&)> setUp;  // may be empty
};

}  // namespace

TEST(SignIn, ErrorCodes) {
    const std::vector<Case> cases = {
        {"user-not-found", "nobody@salon.ma", kPassword, {}},
        {"wrong-password", kEmail, "wrong-horse", {}},
        {"wrong-password", kEmail, "", {}},
        {"invalid-email", "not-an-email", kPassword, {}},
        {"invalid-email", "owner@salon", kPassword, {}},
        {"invalid-email", "own er@salon.ma", kPassword, {}},
        {"invalid-email", "owner/x@salon.ma", kPassword, {}},
        {"user-disabled", kEmail, kPassword,
         [](AuthWorld& f) { f.updateAccount({{"disabled", true}}); }},
        {"invalid-credential", kEmail, kPassword,
         [](AuthWorld& f) {
             // Leaves an account with no password to compare. Even the password it was created
             // with then gives "invalid-credential", not "wrong-password".
             f.updateAccount(
                 {{"providerIds", firestore::Array{"phone"}}, {"passwordHash", ""}});
         }},
        {"too-many-requests", kEmail, kPassword,
         [](AuthWorld& f) {
             // Five failures fill the limit, so the sixth attempt is refused although its password
             // is right.
             for (int i = 0; i < 5; ++i)
                 EXPECT_EQ(f.signInFailure(kEmail, "guess"),
                           "wrong-password");
         }},
        {"network-request-failed", kEmail, kPassword,
         [](AuthWorld& f) {
             // Makes the lookup of the address fail with the store's "unavailable", which the
             // caller must see as "network-request-failed".
             f.db->embedded()->failNext("_auth_emails", "unavailable");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.email.toStdString());
        // A world of its own for each case, so that a disabled account or counted failures do not
        // carry over to the next.
        AuthWorld f;
        if (c.setUp) c.setUp(f);
        EXPECT_EQ(f.signInFailure(c.email, c.password), c.code);
        EXPECT_FALSE(f.client->currentUser());
    }
}

TEST_F(AuthFixture, EmailIsComparedWithoutLetterCase) {
    const auth::User u = signIn("owner@SALON.MA");
    EXPECT_EQ(u.uid, owner.uid);
    EXPECT_EQ(u.email, kEmail);  // as the account holds it
    EXPECT_EQ(u.providerIds, QStringList{"password"});
    // Exact equality works because the fake clock has not moved since the sign-in.
    EXPECT_EQ(u.lastSignInTime, clock.now());
    EXPECT_EQ(client->currentUser(), u);
}

TEST_F(AuthFixture, SecondAccountWithSameEmailInOtherCaseIsRefused) {
    try {
        runTask(backend->createAccount("OWNER@salon.ma", "another-pass"));
        FAIL() << "created";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "email-already-in-use");
    }
}

TEST_F(AuthFixture, ThrottleBlocksEvenTheRightPasswordUntilTheWindowPasses) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(signInFailure(kEmail, "guess"), "wrong-password");
        // Spreads the failures over minutes 0 to 4; the loop ends at minute 5.
        clock.advance(std::chrono::minutes(1));
    }
    EXPECT_EQ(signInFailure(kEmail, kPassword), "too-many-requests");
    // Writing the address in another case does not open a new count.
    EXPECT_EQ(signInFailure("OWNER@salon.ma", kPassword), "too-many-requests");
    // At minute 15 the failure of minute 0 drops out and four remain, below the limit. The two
    // refused attempts must not count as failures, or there would be six.
    clock.advance(std::chrono::minutes(10));  // the first failure is 15 minutes old now
    EXPECT_EQ(signInFailure(kEmail, kPassword), "");
}

TEST_F(AuthFixture, SuccessfulSignInClearsTheFailureCount) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(signInFailure(kEmail, "guess"), "wrong-password");
    EXPECT_EQ(signInFailure(kEmail, kPassword), "");
    // Without the clearing, the first guess here would be the fifth failure and the second would
    // already be refused.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(signInFailure(kEmail, "guess"), "wrong-password");
    EXPECT_EQ(signInFailure(kEmail, kPassword), "");
}

TEST_F(AuthFixture, UnknownAddressesAreThrottledToo) {
    // Failures are counted by address even when no account exists, and the sixth attempt no longer
    // tells that the address is unknown.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signInFailure("x@salon.ma", "p"), "user-not-found");
    EXPECT_EQ(signInFailure("x@salon.ma", "p"), "too-many-requests");
    EXPECT_EQ(signInFailure(kEmail, kPassword), "");  // other addresses are not affected
}

// No password or token is kept in clear by the identity backend.
TEST_F(AuthFixture, StoreHoldsNoSecretInClear) {
    // Also needed to fill the sessions collection, which the loop requires not to be empty.
    signIn();
    const QString refresh = *runTask(store->read(kSessionKey));
    const QString idToken = runTask(client->getIdToken());
    for (const char* collection : {"_auth_accounts", "_auth_emails", "_auth_sessions"}) {
        const auto snap = runTask(db->collection(collection).get());
        ASSERT_FALSE(snap.empty()) << collection;
        for (const auto& doc : snap.docs()) {
            // The document's id is searched together with its text fields, since a secret used as
            // a key would be just as readable.
            QString all = doc.id();
            for (const auto& [key, value] : doc.data())
                if (value.isString()) all += " " + value.toString();
            EXPECT_FALSE(all.contains(kPassword)) << collection;
            EXPECT_FALSE(all.contains(refresh)) << collection;
            EXPECT_FALSE(all.contains(idToken)) << collection;
        }
    }
}

// A restart of the program must not give a guesser five fresh tries: the failures are counted in
// the store.
TEST(SignInThrottle, HoldsAcrossARestartOfTheProgram) {
    async::FakeClock clock;
    async::ScopedClock scopedClock(clock);
    QTemporaryDir dir;
    auto failureOf = [](auth::EmbeddedIdentityBackend& backend, const QString& password) -> QString {
        try {
            runTask(backend.signInWithPassword(kEmail, password));
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return {};
    };
    {
        // The inner block makes the first run of the program: at its end the backend goes first
        // and then the store it was built on, before the same folder is opened again.
        auto db = firestore::Firestore::openEmbedded(dir.filePath("store"));
        auth::EmbeddedIdentityBackend backend(*db);
        runTask(backend.createAccount(kEmail, kPassword));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(failureOf(backend, "guess"), "wrong-password");
    }
    auto db = firestore::Firestore::openEmbedded(dir.filePath("store"));
    auth::EmbeddedIdentityBackend backend(*db);
    EXPECT_EQ(failureOf(backend, kPassword), "too-many-requests");
    // All five failures happened at the same fake time, so they leave the window together.
    clock.advance(std::chrono::minutes(15));
    EXPECT_EQ(failureOf(backend, kPassword), "");
    // The success cleared the count: four new failures do not block.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(failureOf(backend, "guess"), "wrong-password");
    // Had the five old failures or the four new ones added up across the success, this would be
    // refused.
    EXPECT_EQ(failureOf(backend, kPassword), "");
}
