/*
 * Runs the Functions client over the embedded backend, where calls reach handlers registered by
 * name in the same process. A call passes the data and the current caller's context to the handler
 * and comes back as a map or as a CloudError, which failureOf turns into a plain value to compare.
 * The fixture gives each of its tests a backend and client of its own; the last test registers on
 * the shared backend instead. The time-out test puts a fake clock in place before it starts a
 * call, so no real time is spent.
 */
#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/functions/embedded_backend.h"
#include "platform/functions/functions.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace functions;
using firestore::Map;
using testing_support::runTask;

namespace {

struct Failure {
    QString code, message;
};

// Success is reported as the code "(none)", so a call that should have failed shows up as a
// mismatch. Exceptions other than CloudError pass through and fail the test.
Failure failureOf(QCoro::Task<Map> task) {
    try {
        runTask(std::move(task));
    } catch (const async::CloudError& e) {
        return {e.code(), e.message()};
    }
    return {"(none)", {}};
}

// Returns the data with the caller's uid added, or a null uid when nobody is signed in, so a test
// can see which context the handler got.
QCoro::Task<Map> echo(const Map& data, const CallContext& context) {
    Map out = data;
    out["uid"] = context.uid ? firestore::Value(*context.uid) : firestore::Value();
    co_return out;
}

class FunctionsTest : public testing::Test {
protected:
    // Declared before the client, which is built on it and is destroyed first.
    EmbeddedBackend backend;
    Functions client{backend};
};

TEST_F(FunctionsTest, CallsTheRegisteredHandlerWithTheCaller) {
    backend.registerHandler("echo", echo);
    EXPECT_EQ(runTask(client.call("echo", {{"whatsapp", "+212600000000"}})),
              (Map{{"whatsapp", "+212600000000"}, {"uid", nullptr}}));

    backend.setCaller([] { return CallContext{QStringLiteral("owner-1")}; });
    EXPECT_EQ(runTask(client.call("echo")), (Map{{"uid", "owner-1"}}));
}

TEST_F(FunctionsTest, UnknownFunctionOrRegionIsNotFound) {
    backend.registerHandler("echo", echo);
    EXPECT_EQ(failureOf(client.call("nope")).code, "not-found");

    // The same backend holds the handler, so the region alone makes this call fail.
    Functions elsewhere(backend, "europe-west1");
    EXPECT_EQ(failureOf(elsewhere.call("echo")).code, "not-found");
}

TEST_F(FunctionsTest, HandlerFailuresAreMappedAsTheCloudServiceWould) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        Failure expected;
    } cases[] = {
        {"callable code passes through",
         [] { throw async::CloudError("invalid-argument", "Code incorrect."); },
         {"invalid-argument", "Code incorrect."}},
        {"callable code without message",
         [] { throw async::CloudError("resource-exhausted"); },
         {"resource-exhausted", ""}},
        {"code of another service is internal",
         [] { throw async::CloudError("object-not-found", "/data/storage/x"); },
         {"internal", "INTERNAL"}},
        {"plain exception is internal, without its text",
         [] { throw std::runtime_error("secret detail"); },
         {"internal", "INTERNAL"}},
    };
    for (const Case& c : cases) {
        // Registering "f" again replaces the previous case's handler. The co_return is not
        // reached, but it makes the lambda a coroutine, so what fail() throws travels through the
        // task.
        backend.registerHandler("f", [fail = c.fail](const Map&, const CallContext&) -> QCoro::Task<Map> {
            fail();
            co_return Map{};
        });
        const Failure got = failureOf(client.call("f"));
        EXPECT_EQ(got.code, c.expected.code) << c.name;
        EXPECT_EQ(got.message, c.expected.message) << c.name;
    }
}

QCoro::Task<Map> slow(const Map& data, const CallContext&) {
    // Sleeps on the application clock, which the test below replaces, so the handler and the
    // time-out advance together.
    co_await async::Clock::instance().sleep(std::chrono::milliseconds(data.at("ms").toInteger()));
    co_return Map{{"done", true}};
}

TEST_F(FunctionsTest, TimeOutIsSixtySecondsOnTheApplicationClock) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);
    backend.registerHandler("slow", slow);

    // The call starts at once and stays pending. The handler needs 61,000 ms: at 59,999 the call
    // still waits, at 60,000 it times out, and the later 5 s take the clock past the handler's own
    // end.
    auto late = client.call("slow", {{"ms", 61'000}});
    clock.advance(std::chrono::milliseconds(59'999));
    EXPECT_FALSE(late.isReady());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(failureOf(std::move(late)).code, "deadline-exceeded");
    clock.advance(std::chrono::seconds(5));  // the handler's late answer is dropped quietly

    auto inTime = client.call("slow", {{"ms", 59'000}});
    clock.advance(std::chrono::seconds(59));
    EXPECT_EQ(runTask(std::move(inTime)), (Map{{"done", true}}));
}

TEST(FunctionsInstance, DefaultClientServesTheSharedBackendInUsCentral1) {
    Functions& f = Functions::instance();
    EXPECT_EQ(f.region(), "us-central1");
    EXPECT_EQ(f.timeout(), std::chrono::seconds(60));
    EmbeddedBackend::shared().registerHandler("ping", [](const Map&, const CallContext&) -> QCoro::Task<Map> {
        co_return Map{{"pong", true}};
    });
    EXPECT_EQ(runTask(f.call("ping")), (Map{{"pong", true}}));
}

}  // namespace
