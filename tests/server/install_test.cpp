/*
 * Takes a one-time code through its whole round by way of the default functions client: refused
 * while signed out, requested once signed in, read from the outbox and verified. The fixture sets
 * the process-wide auth instance and the salon's owner before it installs the server side.
 */
#include "platform/auth/auth_fixture.h"
#include "platform/cloudapp/outbox.h"
#include "platform/functions/functions.h"
#include "server/install.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using firestore::Map;
using testing_support::runTask;

namespace {

// The program's own wiring: the default functions client reaches the server side, which knows
// the signed-in owner and leaves the code in the outbox.
class InstallTest : public testing::Test, public auth_testing::AuthWorld {
protected:
    firestore::ScopedFirestore scopedDb{*db};
    void SetUp() override {
        auth::Auth::setInstance(client.get());
        runTask(db->doc("salons/s1").set({{"ownerId", owner.uid}}));
        server::installEmbedded(outbox);
    }
    // The instance is a raw pointer to the fixture's client, so it is cleared before that client
    // is destroyed.
    void TearDown() override { auth::Auth::setInstance(nullptr); }

    QString failureCode(const QString& name, Map data) {
        try {
            runTask(functions::Functions::instance().call(name, std::move(data)));
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return "(none)";
    }
};

TEST_F(InstallTest, SignedInOwnerGetsACodeThroughTheOutbox) {
    const Map request{{"whatsapp", "+212600000001"}, {"salonId", "s1"}};
    EXPECT_EQ(failureCode("requestWhatsappOtp", request), "unauthenticated");

    signIn();
    EXPECT_EQ(runTask(functions::Functions::instance().call("requestWhatsappOtp", request)), (Map{{"sent", true}}));

    const auto messages = outbox.messages();
    // Exactly one message: the signed-out attempt must not have left any.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].to, "+212600000001");
    EXPECT_EQ(messages[0].kind, "whatsapp-otp");
    // The word boundaries match six digits standing alone, not six out of a longer number. Without
    // a match the capture is empty and the size check stops the test.
    const QString code = QRegularExpression("\\b(\\d{6})\\b").match(messages[0].text).captured(1);
    ASSERT_EQ(code.size(), 6);

    EXPECT_EQ(runTask(functions::Functions::instance().call("verifyWhatsappOtp",
                                                            {{"whatsapp", "+212600000001"}, {"code", code}})),
              (Map{{"ok", true}}));
}

}  // namespace
