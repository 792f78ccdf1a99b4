/*
 * Drives the delegate's polling with a fake clock, so that an hour passes without waiting. The
 * delegate receives one callback that reports whether the app exists and one that makes the
 * adjustment; the tests count the calls and record the fake time of each check.
 */
#include "host/app_delegate.h"
#include "platform/async/fake_clock.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The launch-time keychain adjustment: checks 0.1 s apart, at most 30, and one adjustment once
// the default app exists.
struct PollingCase {
    const char* name;
    // Counted from 1.
    int appFoundOnCheck;  // 0: the app never appears
    bool adjustFails;
    int expectedChecks;
    int expectedAdjustments;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const PollingCase& c, std::ostream* os) { *os << c.name; }

class KeychainAdjustmentTest : public ::testing::TestWithParam<PollingCase> {};

TEST_P(KeychainAdjustmentTest, ChecksUntilTheAppExistsThenAdjustsOnce) {
    const PollingCase& c = GetParam();
    async::FakeClock clock;
    const QDateTime launch = clock.now();
    std::vector<qint64> checkTimesMs;
    int adjustments = 0;
    AppDelegate delegate(
        [&] {
            // Recorded before the comparison, so the size is the number of the current check: with
            // 5, the fifth call returns true. A 0 never matches, as the size is at least 1 here.
            checkTimesMs.push_back(launch.msecsTo(clock.now()));
            return static_cast<int>(checkTimesMs.size()) == c.appFoundOnCheck;
        },
        [&] {
            ++adjustments;
            // The exception must not escape through clock.advance(), nor lead to a second attempt.
            if (c.adjustFails) throw std::runtime_error("keychain-error");
        },
        clock);

    delegate.applicationDidFinishLaunching();
    clock.advance(99ms);
    EXPECT_TRUE(checkTimesMs.empty()) << "the first check runs 0.1 s after launch";

    // Thirty checks take 3 s, so an hour would expose any further one.
    clock.advance(1h);
    // Stops the test on a mismatch, because the loop below indexes the vector up to the expected
    // count.
    ASSERT_EQ(static_cast<int>(checkTimesMs.size()), c.expectedChecks);
    for (int i = 0; i < c.expectedChecks; ++i) EXPECT_EQ(checkTimesMs[i], 100 * (i + 1)) << "check " << i + 1;
    EXPECT_EQ(adjustments, c.expectedAdjustments);
    EXPECT_EQ(clock.pending(), 0) << "nothing is left scheduled";
}

INSTANTIATE_TEST_SUITE_P(
    Polling, KeychainAdjustmentTest,
    ::testing::Values(PollingCase{"FoundOnFifthCheck", 5, false, 5, 1},
                      PollingCase{"FoundOnFirstCheck", 1, false, 1, 1},
                      PollingCase{"FoundOnLastCheck", 30, false, 30, 1},
                      PollingCase{"NeverFound", 0, false, 30, 0},
                      PollingCase{"AdjustmentErrorIgnored", 5, true, 5, 1}),
    [](const ::testing::TestParamInfo<PollingCase>& info) { return std::string(info.param.name); });

TEST(AppDelegate, PendingCheckEndsWithTheDelegate) {
    async::FakeClock clock;
    // Declared outside the block, as the callback refers to it and it is read after the delegate
    // is gone.
    int checks = 0;
    {
        AppDelegate delegate([&] { return ++checks, false; }, [] {}, clock);
        delegate.applicationDidFinishLaunching();
    }
    clock.advance(10s);
    EXPECT_EQ(checks, 0);
}

}  // namespace
