/*
 * Checks when and in what order streams deliver values and errors, and that the fake clock runs
 * its waiters by deadline. Values come either from Stream::just, which needs the event loop to be
 * drained, or from Pushable, which hands them over directly from the test. The asyncMap tests pair
 * Pushable with SlowText, whose waits end only when the test advances the FakeClock, so their
 * timing is exact and takes no real time.
 */
#include "platform/async/fake_clock.h"
#include "platform/async/stream.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace async;
using testing_support::drainEvents;

namespace {

// A hand-driven source: the test pushes values to every live subscriber.
struct Pushable {
    // Shared with the closure in stream(), so a push also reaches subscribers that joined after
    // the stream was made.
    std::shared_ptr<std::vector<Emitter<int>>> outs = std::make_shared<std::vector<Emitter<int>>>();
    Stream<int> stream() const {
        auto o = outs;
        return Stream<int>([o](Emitter<int> e) -> std::function<void()> {
            o->push_back(e);
            // There is nothing to undo on cancel: the emitter stays in outs, and later pushes
            // still call it.
            return {};
        });
    }
    void push(int v) const {
        for (auto& e : *outs) e.data(v);
    }
};

TEST(Stream, JustDeliversAfterSubscribeReturns) {
    std::vector<int> got;
    auto sub = Stream<int>::just(7).subscribe([&](int v) { got.push_back(v); });
    // The value must wait for the event loop, so a caller can finish storing its subscription
    // before the first callback runs.
    EXPECT_TRUE(got.empty());
    drainEvents();
    EXPECT_EQ(got, std::vector<int>{7});
}

TEST(Stream, CancelStopsQueuedDelivery) {
    std::vector<int> got;
    auto sub = Stream<int>::just(7).subscribe([&](int v) { got.push_back(v); });
    sub.cancel();
    drainEvents();
    EXPECT_TRUE(got.empty());
}

TEST(Stream, MapTurnsExceptionsIntoErrors) {
    Pushable src;
    std::vector<QString> got;
    QString error;
    auto sub = src.stream()
                   .map([](int v) {
                       if (v < 0) throw CloudError("invalid-argument", "negative");
                       return QString::number(v * 2);
                   })
                   .subscribe([&](const QString& s) { got.push_back(s); },
                              [&](const CloudError& e) { error = e.code(); });
    src.push(2);
    src.push(-1);
    // The pushed 2 is doubled to "4"; the pushed -1 throws inside the mapping and reaches the
    // error callback instead of the caller of push.
    EXPECT_EQ(got, std::vector<QString>{"4"});
    EXPECT_EQ(error, "invalid-argument");
}

TEST(Stream, DistinctDropsRepeatsOnly) {
    Pushable src;
    std::vector<int> got;
    auto sub = src.stream().distinct().subscribe([&](int v) { got.push_back(v); });
    for (int v : {1, 1, 2, 2, 1}) src.push(v);
    // Only the value just before counts: the last 1 follows a 2 and is delivered again.
    EXPECT_EQ(got, (std::vector<int>{1, 2, 1}));
}

// A transformation that takes v milliseconds of fake time and fails for 0.
struct SlowText {
    FakeClock* clock;
    int* started = nullptr;
    QCoro::Task<QString> operator()(int v) const {
        // Counted before the zero check and the sleep, so it tells how many transformations began,
        // not how many finished.
        if (started) ++*started;
        if (v == 0) throw CloudError("invalid-argument", "zero");
        co_await clock->sleep(std::chrono::milliseconds(v));
        co_return QString::number(v);
    }
};

TEST(Stream, AsyncMapDeliversOneAtATimeInInputOrder) {
    FakeClock clock;
    Pushable src;
    std::vector<QString> got;
    auto sub = src.stream()
                   .asyncMap(SlowText{&clock})
                   .subscribe([&](const QString& s) { got.push_back(s); },
                              [&](const CloudError& e) { got.push_back(e.code()); });
    // Run one after another, 300 ends at 300 ms, 0 fails at that same moment, 100 ends at 400 ms
    // and 200 at 600 ms. An error takes its turn in the order and does not stop the values behind
    // it.
    for (int v : {300, 0, 100, 200}) src.push(v);
    clock.advance(std::chrono::milliseconds(299));
    EXPECT_TRUE(got.empty());  // the quicker later values wait for the first
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(got, (std::vector<QString>{"300", "invalid-argument"}));
    clock.advance(std::chrono::milliseconds(99));
    EXPECT_EQ(got.size(), 2u);  // 100 started only once 300 was delivered
    // This one step goes from 399 to 1399 ms, so it must also serve the sleep of 200, which begins
    // only at 400 ms, during the advance.
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(got, (std::vector<QString>{"300", "invalid-argument", "100", "200"}));
    EXPECT_EQ(clock.pending(), 0);
}

TEST(Stream, AsyncMapDeliversNothingAfterCancel) {
    FakeClock clock;
    Pushable src;
    std::vector<QString> got;
    int started = 0;
    auto sub = src.stream().asyncMap(SlowText{&clock, &started}).subscribe([&](const QString& s) {
        got.push_back(s);
    });
    for (int v : {100, 50, 70}) src.push(v);
    // At 100 ms the first value is delivered and the transformation of 50 begins, due at 150 ms.
    clock.advance(std::chrono::milliseconds(100));
    sub.cancel();  // 50 is running, 70 waits
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(got, std::vector<QString>{"100"});
    // Cancelling drops the result of the running 50 and keeps the waiting 70 from ever starting.
    EXPECT_EQ(started, 2);
}

TEST(FakeClock, SleepsAndTimersRunInDeadlineOrder) {
    FakeClock clock;
    std::vector<QString> order;
    clock.singleShot(std::chrono::milliseconds(300), nullptr, [&] { order.push_back("timer300"); });
    // The closure must outlive the suspended coroutine, which reads its captures on resuming.
    auto sleeper = [&]() -> QCoro::Task<> {
        co_await clock.sleep(std::chrono::milliseconds(100));
        order.push_back("sleep100");
    };
    auto task = sleeper();
    clock.advance(std::chrono::milliseconds(99));
    EXPECT_TRUE(order.empty());
    // Moves from 99 to 349 ms, past both deadlines at once. The timer was registered first, yet
    // the sleep is due earlier and must run first.
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(order, (std::vector<QString>{"sleep100", "timer300"}));
    EXPECT_EQ(clock.pending(), 0);
}

}  // namespace
