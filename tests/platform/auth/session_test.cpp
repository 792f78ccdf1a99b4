/*
 * Follows a session through its life: sign-in, token renewal, sign-out, restart, deletion and
 * change of access group. The tests act through the client, then look at what the identity stream,
 * the credential store and the backend's collections hold. Stream values and the restoring of a
 * kept session arrive through the event loop, so drainEvents comes before those checks. Expiry and
 * age limits are reached by advancing the fake clock.
 */
#include "auth_fixture.h"

#include "platform/cloudapp/outbox.h"
#include "platform/firestore/snapshots.h"

#include <QStringList>

using namespace auth_testing;
using std::chrono::minutes;

namespace {

// Collects the warnings printed while it lives.
class WarningCapture {
public:
    // Qt keeps one message handler for the whole process and takes a plain function, so the lines
    // are static. A second capture alive at the same time would empty and share them.
    WarningCapture() { s_lines = {}; m_old = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(m_old); }
    QStringList lines() const { return s_lines; }

private:
    // Takes messages of every type, not just warnings, and does not pass them on to the previous
    // handler.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& msg) { s_lines << msg; }
    static inline QStringList s_lines;
    QtMessageHandler m_old;
};

std::optional<QString> uidOf(const std::optional<auth::User>& u) {
    return u ? std::optional<QString>(u->uid) : std::nullopt;
}

}  // namespace

TEST_F(AuthFixture, StreamYieldsOnSignInRefreshAndSignOut) {
    Recorder rec(*client);
    drainEvents();
    ASSERT_EQ(rec.values.size(), 1u);  // the state once the store was looked at: nobody
    EXPECT_FALSE(rec.values[0]);

    signIn();
    drainEvents();
    ASSERT_EQ(rec.values.size(), 2u);
    EXPECT_EQ(uidOf(rec.values[1]), owner.uid);

    // The next calls show the rule: an unforced request returns the token in hand, a forced one
    // replaces it and makes the stream yield the same user again.
    const QString first = runTask(client->getIdToken());
    EXPECT_EQ(runTask(client->getIdToken()), first);  // still fresh: no refresh, no event
    const QString forced = runTask(rec.values[1]->getIdToken(true));
    EXPECT_NE(forced, first);
    drainEvents();
    ASSERT_EQ(rec.values.size(), 3u);
    EXPECT_EQ(uidOf(rec.values[2]), owner.uid);

    // The forced token is now 56 minutes old and has 4 left, so even an unforced request renews
    // it.
    clock.advance(minutes(56));  // within five minutes of the hour's expiry
    const QString renewed = runTask(client->getIdToken());
    EXPECT_NE(renewed, forced);
    drainEvents();
    EXPECT_EQ(rec.values.size(), 4u);

    runTask(client->signOut());
    drainEvents();
    // The five values are nobody, the sign-in, the forced refresh, the renewal and the sign-out.
    ASSERT_EQ(rec.values.size(), 5u);
    EXPECT_FALSE(rec.values[4]);
    EXPECT_FALSE(client->currentUser());
}

TEST_F(AuthFixture, NewSubscriberGetsTheCurrentStateOnceAndNotInsideSubscribe) {
    signIn();
    drainEvents();
    Recorder late(*client);
    EXPECT_TRUE(late.values.empty());
    drainEvents();
    ASSERT_EQ(late.values.size(), 1u);
    EXPECT_EQ(uidOf(late.values[0]), owner.uid);
}

TEST_F(AuthFixture, TokenOfASignedOutUserIsRefused) {
    // This copy outlives the session. Neither a token still in hand nor a forced refresh may be
    // had through it.
    const auth::User u = signIn();
    runTask(client->signOut());
    for (bool force : {false, true}) {
        try {
            runTask(u.getIdToken(force));
            ADD_FAILURE() << "token handed out";
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), "no-current-user");
        }
    }
}

TEST_F(AuthFixture, SessionSurvivesARestartThroughTheCredentialStore) {
    signIn();
    // The old client is destroyed and a new one built over the same store and backend, so the
    // session can only come from what the store kept.
    restart();
    Recorder rec(*client);
    drainEvents();
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(uidOf(rec.values[0]), owner.uid);
    EXPECT_FALSE(runTask(client->getIdToken()).isEmpty());
}

TEST_F(AuthFixture, SignOutEndsTheKeptSession) {
    signIn();
    // Read before signing out, because that removes it from the store. The dereference relies on
    // signIn having kept a token.
    const QString refresh = *runTask(store->read(kSessionKey));
    runTask(client->signOut());
    EXPECT_FALSE(store->contains(std::nullopt, kSessionKey));
    // The token is revoked too: had it been copied, it would no longer work.
    try {
        runTask(backend->refreshSession(refresh));
        ADD_FAILURE() << "revoked token still works";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "user-token-expired");
    }
    restart();
    Recorder rec(*client);
    drainEvents();
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_FALSE(rec.values[0]);
}

TEST_F(AuthFixture, RevokedKeptSessionIsDroppedAtRestart) {
    signIn();
    const QString refresh = *runTask(store->read(kSessionKey));
    // Goes straight to the backend, so the client is not told and the store still holds the token
    // when the next client starts.
    runTask(backend->signOut(refresh));  // ended elsewhere meanwhile
    restart();
    drainEvents();
    EXPECT_FALSE(client->currentUser());
    EXPECT_FALSE(store->contains(std::nullopt, kSessionKey));
}

TEST_F(AuthFixture, WithoutSecretServiceTheSessionIsNotKeptAndOneWarningIsPrinted) {
    WarningCapture warnings;
    store->setUnavailable(true);
    restart();  // the look at the store fails too
    drainEvents();
    const auth::User u = signIn();  // signing in still works
    EXPECT_EQ(client->currentUser(), u);
    const QString token = runTask(client->getIdToken());
    runTask(client->signOut());
    signIn();

    // One client went through a failed look at the store, two sign-ins and a sign-out, and still
    // warned only once.
    ASSERT_EQ(warnings.lines().size(), 1) << warnings.lines().join("\n").toStdString();
    // It says what it means and what to do, without the store's own (empty) words.
    EXPECT_TRUE(warnings.lines()[0].contains("sign in again at every start"));
    EXPECT_TRUE(warnings.lines()[0].contains("install and start a secret service (gnome-keyring"));
    EXPECT_FALSE(warnings.lines()[0].contains("no secret service answered"));
    EXPECT_FALSE(warnings.lines()[0].contains(token));

    // Nothing could be kept while the store was unavailable, so its return brings no session back.
    store->setUnavailable(false);
    restart();
    drainEvents();
    EXPECT_FALSE(client->currentUser());
}

TEST_F(AuthFixture, DeletionIsRefusedFiveMinutesAfterSignIn) {
    signIn();
    // One second past the limit; the account must be untouched by the refused call.
    clock.advance(minutes(5) + std::chrono::seconds(1));
    try {
        runTask(client->deleteUser());
        FAIL() << "deleted";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "requires-recent-login");
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("requires-recent-login"));
    }
    EXPECT_TRUE(client->currentUser());  // the account and the session remain

    // A fresh sign-in makes it recent again; a kept session restored later does not.
    signIn();
    restart();
    drainEvents();
    // The restored session dates from the sign-in 4 minutes ago, below the limit of 5, so the
    // deletion goes through without another sign-in.
    clock.advance(minutes(4));
    Recorder rec(*client);
    runTask(client->deleteUser());
    drainEvents();
    ASSERT_FALSE(rec.values.empty());
    EXPECT_FALSE(rec.values.back());
    EXPECT_FALSE(store->contains(std::nullopt, kSessionKey));
    EXPECT_EQ(signInFailure(kEmail, kPassword), "user-not-found");
    // Two sign-ins took place in this test, and deletion must leave no session of either.
    EXPECT_TRUE(runTask(db->collection("_auth_sessions").get()).empty());
}

TEST_F(AuthFixture, RestoredSessionKeepsItsOriginalSignInTimeForDeletion) {
    signIn();
    // Had restoring counted as a sign-in, the age would be 0 minutes and the deletion would pass;
    // it is counted as 6 and refused.
    clock.advance(minutes(6));
    restart();
    drainEvents();
    ASSERT_TRUE(client->currentUser());
    try {
        runTask(client->deleteUser());
        FAIL() << "deleted";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "requires-recent-login");
    }
}

TEST_F(AuthFixture, UnlinkPhoneRemovesOnlyThatProvider) {
    // Written into the account before signing in, so that the user returned by the sign-in already
    // carries both providers.
    updateAccount({{"providerIds", firestore::Array{"password", "phone"}}});
    EXPECT_EQ(signIn().providerIds, (QStringList{"password", "phone"}));
    runTask(client->unlink("phone"));
    EXPECT_EQ(client->currentUser()->providerIds, QStringList{"password"});
    try {
        runTask(client->unlink("phone"));
        FAIL() << "unlinked twice";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "no-such-provider");
    }
    // A new client shows that the removal was kept, not just made in the old client's copy of the
    // user.
    restart();
    drainEvents();
    EXPECT_EQ(client->currentUser()->providerIds, QStringList{"password"});
}

TEST_F(AuthFixture, PasswordResetGoesToTheOutboxOnly) {
    WarningCapture printed;
    runTask(client->sendPasswordResetEmail("owner@salon.ma"));
    const auto messages = outbox.messages();
    ASSERT_EQ(messages.size(), 1u);
    // The message goes to the address as the account holds it, capital included, although the
    // request was in lower case.
    EXPECT_EQ(messages[0].to, kEmail);
    EXPECT_EQ(messages[0].kind, "password-reset");
    EXPECT_EQ(messages[0].createdAt, clock.now());
    // The code is the last word of the text; trimmed drops a line end after it.
    const QString code = messages[0].text.section(' ', -1).trimmed();
    EXPECT_GE(code.size(), 40);
    EXPECT_TRUE(printed.lines().isEmpty());
    // Only the code's digest is filed with the reset.
    const auto resets = runTask(db->collection("_auth_resets").get());
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_NE(resets.docs()[0].id(), code);

    for (const auto& [email, expected] : {std::pair<QString, QString>{"nobody@salon.ma", "user-not-found"},
                                          {"nobody", "invalid-email"}}) {
        try {
            runTask(client->sendPasswordResetEmail(email));
            ADD_FAILURE() << email.toStdString();
        } catch (const async::CloudError& e) {
            EXPECT_EQ(e.code(), expected);
        }
    }
}

TEST_F(AuthFixture, AccessGroupSelectsWhereTheSessionIsKept) {
    signIn();
    runTask(client->useUserAccessGroup(std::nullopt));  // the group in use: nothing changes
    EXPECT_TRUE(client->currentUser());

    runTask(client->useUserAccessGroup(QString("team.corvane")));  // holds no session
    // Changing the group hides the default group's session but does not end it, as the return to
    // that group below shows.
    EXPECT_FALSE(client->currentUser());
    signIn();
    // The same key is used in both groups, so the group is part of where an entry lives and the
    // two sessions do not overwrite each other.
    EXPECT_TRUE(store->contains(QString("team.corvane"), kSessionKey));

    runTask(client->useUserAccessGroup(std::nullopt));  // the default group's session again
    EXPECT_EQ(uidOf(client->currentUser()), owner.uid);
}
