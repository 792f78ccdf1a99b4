#include "platform/channel/method_channel.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace channel;
using testing_support::runTask;

namespace {

// The failure of a call, or an empty code when the call answered.
QString failureCode(QCoro::Task<QVariant>&& call, QString* message = nullptr) {
    try {
        runTask(std::move(call));
    } catch (const async::CloudError& e) {
        if (message) *message = e.message();
        return e.code();
    }
    return {};
}

// A handler that answers "echo" with its arguments and knows no other method.
Handler echoHandler(int* calls) {
    return [calls](const MethodCall& call) -> QCoro::Task<QVariant> {
        ++*calls;
        if (call.method != QLatin1String("echo")) throw notImplemented(QStringLiteral("test/echo"), call.method);
        co_return call.arguments;
    };
}

class MethodChannelTest : public ::testing::Test {
protected:
    Registry registry;
    int echoCalls = 0;
    void SetUp() override { registry.setMethodCallHandler(QStringLiteral("test/echo"), echoHandler(&echoCalls)); }
};

TEST_F(MethodChannelTest, RegisteredHandlerAnswersItsMethod) {
    MethodChannel channel(QStringLiteral("test/echo"), registry);
    const QVariantMap args{{QStringLiteral("n"), 3}};
    EXPECT_EQ(runTask(channel.invokeMethod(QStringLiteral("echo"), args)).toMap(), args);
    EXPECT_EQ(echoCalls, 1);
}

// Every way of reaching no implementation ends in the same failure, which names the method
// and the channel.
TEST_F(MethodChannelTest, UnansweredCallsFailAsUnimplemented) {
    struct Case {
        const char* channel;
        const char* method;
        int handlerCalls;
    } cases[] = {
        {"test/nobody", "echo", 0},         // no handler on the channel
        {"test/echo", "shout", 1},          // the handler does not know the method
        {"test/Echo", "echo", 0},           // channel names are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.method);
        echoCalls = 0;
        QString message;
        MethodChannel channel(QString::fromLatin1(c.channel), registry);
        EXPECT_EQ(failureCode(channel.invokeMethod(QString::fromLatin1(c.method)), &message), unimplementedCode);
        EXPECT_TRUE(message.contains(QLatin1String(c.method)));
        EXPECT_TRUE(message.contains(QLatin1String(c.channel)));
        EXPECT_EQ(echoCalls, c.handlerCalls);
    }
}

TEST_F(MethodChannelTest, HandlerErrorsReachTheCallerUnchanged) {
    registry.setMethodCallHandler(QStringLiteral("test/failing"), [](const MethodCall&) -> QCoro::Task<QVariant> {
        throw async::CloudError(QStringLiteral("unavailable"), QStringLiteral("busy"));
        co_return {};
    });
    QString message;
    EXPECT_EQ(failureCode(MethodChannel(QStringLiteral("test/failing"), registry).invokeMethod(QStringLiteral("x")),
                          &message),
              QStringLiteral("unavailable"));
    EXPECT_EQ(message, QStringLiteral("busy"));
}

TEST_F(MethodChannelTest, RemovedHandlerNoLongerAnswers) {
    registry.setMethodCallHandler(QStringLiteral("test/echo"), {});
    EXPECT_FALSE(registry.hasHandler(QStringLiteral("test/echo")));
    EXPECT_EQ(failureCode(MethodChannel(QStringLiteral("test/echo"), registry).invokeMethod(QStringLiteral("echo"))),
              unimplementedCode);
    EXPECT_EQ(echoCalls, 0);
}

// The host registers nothing on the application's set-up channel: asking it to drop the keychain
// group fails as unimplemented and leaves the registry as it was.
TEST_F(MethodChannelTest, SetupChannelHasNoKeychainGroupHandler) {
    const QString setup = QStringLiteral("com.quorlin.corvaneDesktop/setup");
    EXPECT_EQ(failureCode(MethodChannel(setup, registry).invokeMethod(QStringLiteral("disableKeychainGroup"))),
              unimplementedCode);
    EXPECT_FALSE(registry.hasHandler(setup));
    EXPECT_EQ(runTask(MethodChannel(QStringLiteral("test/echo"), registry).invokeMethod(QStringLiteral("echo"), 5)), 5);
}

TEST(ChannelRegistry, ChannelsUseTheInstalledRegistry) {
    Registry hostRegistry;
    hostRegistry.setMethodCallHandler(QStringLiteral("test/host"), [](const MethodCall&) -> QCoro::Task<QVariant> {
        co_return QStringLiteral("from host");
    });
    Registry::setInstance(&hostRegistry);
    EXPECT_EQ(runTask(MethodChannel(QStringLiteral("test/host")).invokeMethod(QStringLiteral("hello"))),
              QStringLiteral("from host"));
    Registry::setInstance(nullptr);
    EXPECT_EQ(failureCode(MethodChannel(QStringLiteral("test/host")).invokeMethod(QStringLiteral("hello"))),
              unimplementedCode);
}

}  // namespace
