#include "platform/state/state.h"
#include "test_source.h"

#include <gtest/gtest.h>

using state::AsyncValue;
using state::Container;
using state::Ref;

namespace {

// The follow rules: what a provider reads of the provider it follows, in every state of that one.
struct FollowCase {
    const char* name;
    std::function<void(TestSource<int>&, Container&, const state::StreamProvider<int>&)> steps;
    bool upstreamLoading;
    std::optional<int> expected;  // the follower's data, or
    QString expectedError;        // its error when there is no data
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class FollowRules : public testing::TestWithParam<FollowCase> {};

TEST_P(FollowRules, FollowerReadsWhatTheRulesSay) {
    const FollowCase& c = GetParam();
    TestSource<int> source;
    const auto upstream = state::StreamProvider<int>([&](Ref&) { return source.stream(); });
    // The same rules for a stream follower and a one-time computed follower.
    const auto streamFollower =
        state::StreamProvider<int>([&](Ref& ref) { return syncJust(ref.follow(upstream)); });
    const auto futureFollower = state::FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
        co_return ref.follow(upstream);
    });
    Container container;
    auto s1 = container.listen(streamFollower, [](const AsyncValue<int>&) {});
    auto s2 = container.listen(futureFollower, [](const AsyncValue<int>&) {});

    c.steps(source, container, upstream);

    ASSERT_EQ(container.read(upstream).isLoading(), c.upstreamLoading);
    for (const AsyncValue<int>& got : {container.read(streamFollower), container.read(futureFollower)}) {
        EXPECT_FALSE(got.isLoading());
        if (c.expected) {
            ASSERT_TRUE(got.hasValue());
            EXPECT_EQ(got.value(), *c.expected);
            EXPECT_FALSE(got.hasError());
        } else {
            // (the follower keeps the empty value it gave while the other was loading)
            ASSERT_TRUE(got.hasError());
            EXPECT_EQ(got.error()->code(), c.expectedError);
            EXPECT_EQ(got.error()->message(), "test");
        }
    }
}

const FollowCase followCases[] = {
    {"LoadingFirstGivesEmpty", [](auto&, auto&, auto&) {}, true, 0, {}},
    {"DataGivesData", [](auto& s, auto&, auto&) { s.push(5); }, false, 5, {}},
    {"ReloadGivesLastValue",
     [](auto& s, Container& c, const auto& up) {
         s.push(5);
         c.invalidate(up);
     },
     true, 5, {}},
    {"FailureAfterValueGivesLastValue",
     [](auto& s, auto&, auto&) {
         s.push(5);
         s.fail("unavailable");
     },
     false, 5, {}},
    {"FailureBeforeValueGivesSameError", [](auto& s, auto&, auto&) { s.fail("permission-denied"); }, false,
     std::nullopt, "permission-denied"},
    {"RecoveryAfterFailureGivesNewData",
     [](auto& s, auto&, auto&) {
         s.fail("unavailable");
         s.push(7);
     },
     false, 7, {}},
};

INSTANTIATE_TEST_SUITE_P(States, FollowRules, testing::ValuesIn(followCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A follower is rebuilt only when what it reads changes: not on an equal delivery, a reload
// that keeps the value, or a failure after a value.
TEST(FollowRules, FollowerIsNotRebuiltWhenItsReadingStaysTheSame) {
    TestSource<int> source;
    int runs = 0;
    const auto upstream = state::StreamProvider<int>([&](Ref&) { return source.stream(); });
    const auto follower = state::StreamProvider<int>([&](Ref& ref) {
        ++runs;
        return syncJust(ref.follow(upstream) * 10);
    });
    Container container;
    auto sub = container.listen(follower, [](const AsyncValue<int>&) {});
    EXPECT_EQ(runs, 1);
    source.push(5);
    EXPECT_EQ(runs, 2);
    source.push(5);
    container.invalidate(upstream);
    ASSERT_TRUE(container.read(upstream).isLoading());
    source.push(5);
    source.fail("unavailable");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(source.opened(), 2);  // the reload did re-open the followed query
    source.push(6);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(container.read(follower).value(), 60);
}

// The first value equal to the empty value changes nothing for the follower.
TEST(FollowRules, FirstValueEqualToEmptyValueDoesNotRebuild) {
    TestSource<std::optional<QString>> source;
    int runs = 0;
    const auto user = state::StreamProvider<std::optional<QString>>([&](Ref&) { return source.stream(); });
    const auto salon = state::StreamProvider<QString>([&](Ref& ref) {
        ++runs;
        const auto uid = ref.follow(user);
        return syncJust(uid ? "salon of " + *uid : QString());
    });
    Container container;
    auto sub = container.listen(salon, [](const AsyncValue<QString>&) {});
    source.push(std::nullopt);
    EXPECT_EQ(runs, 1);
    source.push(QString("u1"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(container.read(salon).value(), "salon of u1");
}

// Without an equality the kept value is still recognised by identity; a new delivery is a change.
struct Opaque {
    int n = 0;
};

TEST(FollowRules, ValueWithoutEqualityIsRecognisedWhileKept) {
    TestSource<Opaque> source;
    int runs = 0;
    const auto upstream = state::StreamProvider<Opaque>([&](Ref&) { return source.stream(); });
    const auto follower = state::StreamProvider<int>([&](Ref& ref) {
        ++runs;
        return syncJust(ref.follow(upstream).n);
    });
    Container container;
    auto sub = container.listen(follower, [](const AsyncValue<int>&) {});
    source.push(Opaque{4});
    EXPECT_EQ(runs, 2);
    container.invalidate(upstream);
    source.fail("unavailable");
    EXPECT_EQ(runs, 2);
    source.push(Opaque{4});
    EXPECT_EQ(runs, 3);
}

}  // namespace
