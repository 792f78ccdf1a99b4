/*
 * Drives the throttle over an in-memory database with times the test passes in, so no case waits
 * for real time. Each table case records its failures, then asks about the same address and about
 * another that never failed, which must stay open. Clearing goes into a write batch, and the
 * address is asked about again after the commit.
 */
#include "platform/auth/sign_in_throttle.h"

#include "platform/firestore/write_batch.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using auth::SignInThrottle;
using testing_support::runTask;

namespace {

const QDateTime t0(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC);

struct Case {
    const char* name;
    std::vector<int> failuresAtSecs;  // failures recorded at these offsets from t0
    int checkAtSecs;
    bool blocked;
};

class SignInThrottleTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SignInThrottleTest, BlocksFromTheFifthFailureInTheWindow) {
    const Case& c = GetParam();
    auto db = firestore::Firestore::inMemory();
    const SignInThrottle throttle(*db);
    for (int s : c.failuresAtSecs) runTask(throttle.recordFailure("a@b.c", t0.addSecs(s)));
    EXPECT_EQ(runTask(throttle.blocked("a@b.c", t0.addSecs(c.checkAtSecs))), c.blocked);
    EXPECT_FALSE(runTask(throttle.blocked("other@b.c", t0.addSecs(c.checkAtSecs))));
}

// The window is 15 * 60 = 900 seconds and its far end is open: failures at 0 to 4 still block at
// 899, but at 900 the first is exactly 900 seconds old and drops out, leaving four. In the spread
// case only 600, 900 and 1200 count at 1201.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInThrottleTest,
    ::testing::Values(
        Case{"four", {0, 1, 2, 3}, 4, false},
        Case{"five", {0, 1, 2, 3, 4}, 5, true},
        Case{"fiveJustBeforeWindowEnds", {0, 1, 2, 3, 4}, 15 * 60 - 1, true},
        Case{"oldestLeftTheWindow", {0, 1, 2, 3, 4}, 15 * 60, false},
        Case{"spreadOverMoreThanTheWindow", {0, 300, 600, 900, 1200}, 1201, false},
        Case{"fiveAfterAnOldOne", {0, 1000, 1001, 1002, 1003, 1004}, 1005, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignInThrottle, ClearForgetsTheFailures) {
    auto db = firestore::Firestore::inMemory();
    const SignInThrottle throttle(*db);
    for (int i = 0; i < 5; ++i) runTask(throttle.recordFailure("a@b.c", t0));
    ASSERT_TRUE(runTask(throttle.blocked("a@b.c", t0)));
    firestore::WriteBatch batch = db->batch();
    throttle.clear(batch, "a@b.c");
    runTask(batch.commit());
    EXPECT_FALSE(runTask(throttle.blocked("a@b.c", t0)));
}
