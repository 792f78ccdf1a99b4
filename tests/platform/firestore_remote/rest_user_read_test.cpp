// The REST read of the user document, the fallback of the account's record, reaches the
// emulator that serves the RPC protocol: both interfaces answer on the same port.
#include "app/core/services/auth_service.h"
#include "auth_test_world.h"
#include "backends.h"
#include "platform/auth/identity_backend.h"

namespace firestore::remote::testing {
namespace {

// The embedded identity service, handing out ID tokens in the form that the emulator reads:
// unsigned tokens naming the user (the emulator checks no signature). The embedded service's
// own tokens are opaque, and the emulator refuses them as "invalid jwt".
class EmulatorTokens final : public auth::IdentityBackend {
public:
    explicit EmulatorTokens(std::shared_ptr<auth::IdentityBackend> inner) : m_inner(std::move(inner)) {}

    QCoro::Task<auth::Session> signInWithPassword(QString email, QString password) override {
        co_return withToken(co_await m_inner->signInWithPassword(std::move(email), std::move(password)));
    }
    QCoro::Task<auth::Session> refreshSession(QString refreshToken) override {
        co_return withToken(co_await m_inner->refreshSession(std::move(refreshToken)));
    }
    QCoro::Task<> signOut(QString refreshToken) override { return m_inner->signOut(std::move(refreshToken)); }
    QCoro::Task<> sendPasswordResetEmail(QString email) override { return m_inner->sendPasswordResetEmail(std::move(email)); }
    QCoro::Task<auth::User> unlinkProvider(QString idToken, QString providerId) override {
        return m_inner->unlinkProvider(std::move(idToken), std::move(providerId));
    }
    QCoro::Task<> deleteAccount(QString idToken) override { return m_inner->deleteAccount(std::move(idToken)); }

private:
    static auth::Session withToken(auth::Session s) {
        const auto part = [](const QByteArray& json) { return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
        const QByteArray uid = s.user.uid.toUtf8();
        const QByteArray now = QByteArray::number(QDateTime::currentSecsSinceEpoch());
        s.idToken = QString::fromLatin1(part(R"({"alg":"none","typ":"JWT"})") + '.' +
                                        part(R"({"iss":"https://securetoken.google.com/corvane-test","aud":"corvane-test","sub":")" + uid +
                                             R"(","user_id":")" + uid + R"(","iat":)" + now + R"(,"auth_time":)" + now +
                                             R"(,"exp":)" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + "}") +
                                        '.');
        return s;
    }
    std::shared_ptr<auth::IdentityBackend> m_inner;
};

class RestUserReadTest : public ::testing::Test, public testing_support::AuthServiceWorld {
protected:
    RestUserReadTest() { auth::Auth::setInstance(emulatorClient.get()); }

    std::unique_ptr<auth::Auth> emulatorClient =
        std::make_unique<auth::Auth>(std::make_shared<EmulatorTokens>(backend), store, auth_testing::kSessionKey);
};

TEST_F(RestUserReadTest, TheUserDocumentWrittenOverRpcIsReadOverRest) {
    const Emulator* emulator = Emulator::shared();
    if (!emulator) GTEST_SKIP() << "Skipped: no document database emulator here: " << Emulator::unavailableReason().toStdString();
    // The settings name the emulator's project and its REST address.
    useRestHost(QStringLiteral("http://") + emulator->host());
    ASSERT_TRUE(emulator->reset(QStringLiteral("corvane-test")));
    Firestore cloud(emulatorBackend(*emulator, QStringLiteral("corvane-test")));
    runTask(cloud.doc(QStringLiteral("users/") + owner.uid).set({{"userType", "owner"}, {"email", "owner@salon.ma"}, {"fullName", "Nadia"}}));
    runTask(emulatorClient->signInWithEmailAndPassword(auth_testing::kEmail, auth_testing::kPassword));

    // The application's own database client lacks the document, so the record comes over REST.
    const std::optional<UserModel> user = runTask(AuthService().getUserModel(owner.uid));
    ASSERT_TRUE(user) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(user->id(), owner.uid);
    EXPECT_EQ(user->userType(), UserType::owner);
    EXPECT_TRUE(log.has("✅ AuthService: User model found (REST) for " + owner.uid)) << log.lines.join(u'\n').toStdString();
    EXPECT_FALSE(log.mentions(QStringLiteral("Bearer"))) << "no console line may carry the token";
}

}  // namespace
}  // namespace firestore::remote::testing
