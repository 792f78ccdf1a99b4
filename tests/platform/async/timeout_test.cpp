/*
 * Checks that withTimeout gives the task's result, the task's own error or "deadline-exceeded",
 * whichever comes first. Tasks built by after sleep on a fake clock, and observe writes how each
 * ended into an Outcome that the test reads between advances. The ScopedClock has to be in place
 * before withTimeout is called, since that call is given no clock of its own.
 */
#include "platform/async/fake_clock.h"
#include "platform/async/timeout.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A task that completes when the fake clock reaches its delay.
QCoro::Task<int> after(async::FakeClock& clock, async::Clock::Duration d, int value, bool fail = false) {
    co_await clock.sleep(d);
    if (fail) throw async::CloudError(QStringLiteral("permission-denied"));
    co_return value;
}

QCoro::Task<int> immediate() { co_return 7; }

struct Outcome {
    std::optional<int> value;
    std::optional<QString> code;
    bool done = false;
};

QCoro::Task<> observe(QCoro::Task<int> task, Outcome& out) {
    try {
        out.value = co_await std::move(task);
    } catch (const async::CloudError& e) {
        out.code = e.code();
    }
    out.done = true;
}

TEST(WithTimeoutTest, TheFirstOfResultAndDeadlineWins) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);

    Outcome early, late, failing;
    // The three run side by side: each goes on from its suspension when the clock moves, and
    // writes into an Outcome that must still exist then.
    observe(async::withTimeout(after(clock, 2s, 1), 8s), early);
    observe(async::withTimeout(after(clock, 9s, 2), 8s), late);
    observe(async::withTimeout(after(clock, 3s, 3, true), 8s), failing);
    EXPECT_FALSE(early.done);

    // One millisecond short of the deadline: the results due at 2 and 3 seconds are in, the third
    // is still open.
    clock.advance(7999ms);
    EXPECT_EQ(early.value, 1);
    EXPECT_EQ(failing.code, QStringLiteral("permission-denied"));
    EXPECT_FALSE(late.done);

    clock.advance(1ms);
    EXPECT_EQ(late.code, QStringLiteral("deadline-exceeded"));
    // The clock goes from 8 to 10 seconds, past the 9 at which the task ends.
    clock.advance(2s);  // the late result arrives and is dropped
    EXPECT_FALSE(late.value);
}

TEST(WithTimeoutTest, AnImmediateResultNeedsNoClock) {
    async::FakeClock clock;
    async::ScopedClock scoped(clock);
    EXPECT_EQ(testing_support::runTask(async::withTimeout(immediate(), 1s)), 7);
    // No deadline timer may stay behind once the result is there.
    EXPECT_EQ(clock.pending(), 0);
}

}  // namespace
