// The cloud client's calls carry the token of the user signed in now: the emulator refuses the
// embedded identity service's opaque tokens ("invalid jwt"), which shows when one is sent.
#include "backends.h"
#include "platform/auth/auth_fixture.h"
#include "platform/firestore/remote/signed_in_token.h"

namespace firestore::remote::testing {
namespace {

using testing_support::drainEvents;

class SignedInTokenTest : public ::testing::Test, public auth_testing::AuthWorld {};

TEST_F(SignedInTokenTest, CallsCarryTheTokenOfTheSignedInUserOnly) {
    const Emulator* emulator = Emulator::shared();
    if (!emulator) GTEST_SKIP() << "Skipped: no document database emulator here: " << Emulator::unavailableReason().toStdString();
    RemoteOptions options;
    options.projectId = freshProjectId();
    options.endpoint = emulator->host();
    options.plaintext = true;
    RemoteBackend backend(options);
    const SignedInToken following(backend, *client);
    drainEvents();

    const auto lookupFailure = [&]() -> QString {
        try {
            backend.lookup(QStringLiteral("users/u1"));
        } catch (const CloudError& e) {
            return e.code();
        }
        return {};
    };
    EXPECT_EQ(lookupFailure(), "") << "signed out: no token, and the emulator's open rules let the read through";
    signIn();
    drainEvents();
    EXPECT_EQ(lookupFailure(), "invalid-argument") << "the signed-in user's token must be sent";
    runTask(client->signOut());
    drainEvents();
    EXPECT_EQ(lookupFailure(), "");
}

}  // namespace
}  // namespace firestore::remote::testing
