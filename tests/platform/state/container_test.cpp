/*
 * Exercises the state container: providers describe how to compute a value, and a container runs
 * their bodies, caches the results and passes changes on to dependents and listeners. In these
 * tests listen reports later changes, while watch also reports the value it starts with. Inside a
 * body, ref.watch makes the provider run again when the watched value changes. Sources pushed by
 * hand and a fake clock replace real streams and waits, so the order of events is fixed.
 * Auto-dispose providers are dropped from the event loop, which is why drainEvents comes between a
 * cancel and the check that the instance is gone.
 */
#include "platform/async/fake_clock.h"
#include "platform/state/state.h"
#include "support/run_task.h"
#include "test_source.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using state::AsyncValue;
using state::Container;
using state::Ref;
using testing_support::drainEvents;

namespace {

TEST(StreamProvider, WatchedChangeClosesTheOldQueryAndOpensANewOne) {
    // A map keeps its elements in place, so the source behind queries[1] stays valid when the body
    // adds queries[2].
    std::map<int, TestSource<QString>> queries;  // one query per filter value
    const auto filter = state::StateProvider<int>(1);
    const auto list = state::StreamProvider<QString>([&](Ref& ref) { return queries[ref.watch(filter)].stream(); });
    Container container;
    std::vector<AsyncValue<QString>> seen;
    auto sub = container.listen(list, [&](const AsyncValue<QString>& v) { seen.push_back(v); });
    queries[1].push("one");
    ASSERT_EQ(container.read(list).value(), "one");

    container.set(filter, 2);
    // The rebuild closes the query for 1 and opens the one for 2; what is pushed to the closed
    // query below must not show up.
    EXPECT_EQ(queries[1].open(), 0);
    EXPECT_EQ(queries[2].open(), 1);
    EXPECT_TRUE(container.read(list).isLoading());
    EXPECT_EQ(container.read(list).value(), "one");  // kept while the new query loads
    queries[1].push("stale");
    queries[2].push("two");
    EXPECT_EQ(container.read(list).value(), "two");
    EXPECT_FALSE(container.read(list).isLoading());

    container.set(filter, 2);  // an equal value re-opens nothing
    EXPECT_EQ(queries[2].opened(), 1);
    ASSERT_EQ(seen.size(), 3u);  // data "one", reloading, data "two"
}

TEST(StreamProvider, ErrorKeepsTheValueAndLaterDataClearsIt) {
    TestSource<int> source;
    const auto numbers = state::StreamProvider<int>([&](Ref&) { return source.stream(); });
    Container container;
    auto sub = container.listen(numbers, [](const AsyncValue<int>&) {});
    source.push(5);
    source.fail("unavailable");
    auto v = container.read(numbers);
    EXPECT_TRUE(v.hasError());
    EXPECT_EQ(v.error()->code(), "unavailable");
    // An error does not wipe the data: the fallback 0 would show here if the 5 had been lost.
    EXPECT_EQ(v.valueOr(0), 5);
    source.push(6);
    v = container.read(numbers);
    EXPECT_FALSE(v.hasError());
    EXPECT_EQ(v.value(), 6);
}

TEST(StreamProvider, BodyFailureIsTheProvidersError) {
    const auto broken = state::StreamProvider<int>([](Ref&) -> async::Stream<int> {
        throw async::CloudError("failed-precondition", "no index");
    });
    Container container;
    // The read must not throw: the body's exception is stored as the provider's error. Asking for
    // value() then throws, since no data came before the failure.
    const auto v = container.read(broken);
    ASSERT_TRUE(v.hasError());
    EXPECT_EQ(v.error()->code(), "failed-precondition");
    EXPECT_THROW(v.value(), async::CloudError);
}

TEST(StreamProvider, EqualDeliveryIsNotRenotified) {
    TestSource<int> source;
    const auto numbers = state::StreamProvider<int>([&](Ref&) { return source.stream(); });
    int dependentRuns = 0;
    const auto doubled = state::Provider<int>([&](Ref& ref) {
        ++dependentRuns;
        return ref.watch(numbers).valueOr(0) * 2;
    });
    Container container;
    int notified = 0;
    auto sub = container.listen(doubled, [&](int) { ++notified; });
    // Five deliveries hold two changes. The dependent gives 0 while loading, then 3 * 2 = 6 and 4
    // * 2 = 8, so its body runs three times. The first 0 is not reported to the listener, which
    // leaves two notifications.
    for (int v : {3, 3, 3, 4, 4}) source.push(v);
    EXPECT_EQ(dependentRuns, 3);  // loading, 3, 4
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(container.read(doubled), 8);
}

// A future provider re-run that starts while an earlier run still waits replaces it, whichever
// of the two finishes first.
struct StaleCase {
    const char* name;
    // Wait of the run that sees the cell at 1, in fake milliseconds; the other delay belongs to
    // the run that sees 2.
    int firstDelayMs;
    int secondDelayMs;
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class StaleFuture : public testing::TestWithParam<StaleCase> {};

// The run for 1 is still waiting when the cell becomes 2 and a second run starts. The second
// yields 2 * 10 + 2 = 22, while the first, if it could finish, would yield 1 * 10 + 2 = 12, so the
// number tells which run was delivered.
TEST_P(StaleFuture, EarlierResultIsDropped) {
    async::FakeClock clock;
    const auto& c = GetParam();
    const auto cell = state::StateProvider<int>(1);
    const auto computed = state::FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
        // Watched before the wait, so that the dependency is known when the cell changes during
        // it.
        const int n = ref.watch(cell);
        co_await clock.sleep(std::chrono::milliseconds(n == 1 ? c.firstDelayMs : c.secondDelayMs));
        co_return n * 10 + ref.read(cell);  // a replaced run's ref refuses further use
    });
    Container container;
    std::vector<int> delivered;
    auto sub = container.listen(computed, [&](const AsyncValue<int>& v) {
        // An error becomes -1, so a failure leaking out of the replaced run would show up in the
        // list.
        if (!v.isLoading()) delivered.push_back(v.hasError() ? -1 : v.value());
    });
    container.set(cell, 2);
    clock.advance(std::chrono::milliseconds(std::min(c.firstDelayMs, c.secondDelayMs)));
    // Time adds up over both calls: the clock reaches 50, then 250, which is past the longer delay
    // in either case.
    clock.advance(std::chrono::milliseconds(std::max(c.firstDelayMs, c.secondDelayMs)));
    EXPECT_EQ(delivered, std::vector<int>{22});
    EXPECT_FALSE(container.read(computed).hasError());
    EXPECT_EQ(clock.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Order, StaleFuture,
                         testing::Values(StaleCase{"EarlierFinishesLast", 200, 50},
                                         StaleCase{"EarlierFinishesFirst", 50, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FutureProvider, FailureKeepsThePreviousValue) {
    async::FakeClock clock;
    bool fail = false;
    const auto computed = state::FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        co_await clock.sleep(10ms);
        // Read after the wait, so the flag must be set before the second run wakes; the first run
        // has returned 4 by then.
        if (fail) throw async::CloudError("unavailable");
        co_return 4;
    });
    Container container;
    auto sub = container.listen(computed, [](const AsyncValue<int>&) {});
    clock.advance(10ms);
    fail = true;
    container.invalidate(computed);
    clock.advance(10ms);
    const auto v = container.read(computed);
    EXPECT_TRUE(v.hasError());
    EXPECT_EQ(v.error()->code(), "unavailable");
    EXPECT_EQ(v.value(), 4);
}

// A computation that outlives its provider (dropped, or its whole container gone) ends quietly:
// its ref refuses further use and its result goes nowhere.
TEST(FutureProvider, ComputationOutlivingItsProviderEndsQuietly) {
    // Declared outside the block that holds the container, because a computation can still be
    // waiting on the clock when the container goes away.
    async::FakeClock clock;
    const auto cell = state::StateProvider<int>(3);
    int finished = 0;
    const auto computed = state::FutureProvider<int>([&](Ref& ref) -> QCoro::Task<int> {
                              co_await clock.sleep(10ms);
                              const int v = ref.read(cell);
                              ++finished;
                              co_return v;
                          }).autoDispose();
    {
        Container container;
        auto sub = container.listen(computed, [](const AsyncValue<int>&) {});
        sub.cancel();
        drainEvents();
        ASSERT_FALSE(container.contains(computed));
        // Wakes the first run after its instance was dropped. Its ref.read does not return
        // normally, so the counter stays at 0.
        clock.advance(10ms);
        // Starts a second run that is still waiting when the block ends, for the case where the
        // container itself is gone.
        auto again = container.listen(computed, [](const AsyncValue<int>&) {});
    }
    clock.advance(10ms);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(clock.pending(), 0);
}

TEST(Invalidate, ListenedProviderRunsAgainKeepingItsValueMeanwhile) {
    async::FakeClock clock;
    int runs = 0;
    const auto computed = state::FutureProvider<int>([&](Ref&) -> QCoro::Task<int> {
        // Copied before the wait, so a run returns its own number even if another starts
        // meanwhile.
        const int run = ++runs;
        co_await clock.sleep(10ms);
        co_return run;
    });
    Container container;
    auto sub = container.listen(computed, [](const AsyncValue<int>&) {});
    clock.advance(10ms);
    ASSERT_EQ(container.read(computed).value(), 1);
    container.invalidate(computed);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(container.read(computed).isLoading());
    EXPECT_EQ(container.read(computed).value(), 1);
    clock.advance(10ms);
    EXPECT_EQ(container.read(computed).value(), 2);
}

TEST(Invalidate, UnlistenedProviderStartsAfreshAtItsNextRead) {
    int runs = 0;
    const auto cell = state::StateProvider<int>([&](Ref&) { return ++runs * 100; });
    Container container;
    container.set(cell, 5);
    container.invalidate(cell);
    EXPECT_FALSE(container.contains(cell));
    // The 5 written by set is gone and the body runs for the second time: 2 * 100 = 200.
    EXPECT_EQ(container.read(cell), 200);
    container.invalidate(state::StateProvider<int>(1));  // never read: nothing to do
}

TEST(Ref, RebuildEndsTheRunsListensAndDisposers) {
    const auto cell = state::StateProvider<int>(0);
    const auto trigger = state::StateProvider<int>(0);
    std::vector<int> heard;
    int disposed = 0;
    const auto watcher = state::Provider<int>([&](Ref& ref) {
        ref.listen(cell, [&](int v) { heard.push_back(v); });
        ref.onDispose([&] { ++disposed; });
        return ref.watch(trigger);
    });
    Container container;
    auto sub = container.listen(watcher, [](int) {});
    container.set(trigger, 1);
    container.set(trigger, 2);
    // The body ran for trigger 0, 1 and 2. The disposers of the first two runs have fired, while
    // the third run is still live.
    EXPECT_EQ(disposed, 2);
    container.set(cell, 7);
    EXPECT_EQ(heard, std::vector<int>{7});  // one live listen, not three
}

TEST(Ref, InvalidateFromABodyRunsTheOtherProviderAgain) {
    int runs = 0;
    const auto counted = state::Provider<int>([&](Ref&) { return ++runs; });
    const auto cell = state::StateProvider<int>(0);
    const auto refresher = state::Provider<int>([&](Ref& ref) {
        // Invalidating before the watch matters: the same run of the body then reads the fresh
        // count, 2, instead of the old 1.
        if (ref.watch(cell) > 0) ref.invalidate(counted);
        return ref.watch(counted);
    });
    Container container;
    std::vector<int> seen;
    auto sub = container.watch(refresher, [&](int v) { seen.push_back(v); });
    container.set(cell, 1);
    EXPECT_EQ(container.read(counted), 2);
    EXPECT_EQ(seen.back(), 2);
}

TEST(StateProvider, SetAndUpdateNotifyOnlyRealChanges) {
    const auto cell = state::StateProvider<std::optional<int>>(std::nullopt);
    Container container;
    std::vector<std::optional<int>> seen;
    auto sub = container.listen(cell, [&](const std::optional<int>& v) { seen.push_back(v); });
    container.set(cell, 3);
    container.set(cell, 3);
    container.update(cell, [](const std::optional<int>& v) { return v.value_or(0) + 1; });
    container.set(cell, std::nullopt);
    // The second set of 3 is silent, and the update turns 3 into 4. The starting nullopt is not
    // reported, but the one set at the end is.
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{3, 4, std::nullopt}));
}

TEST(StateProvider, InitialValueOrBody) {
    const auto fixed = state::StateProvider<bool>(true);
    const auto computed = state::StateProvider<bool>([](Ref&) { return false; });
    const auto nav = state::StateProvider<std::optional<int>>(std::nullopt);
    Container container;
    EXPECT_TRUE(container.read(fixed));
    EXPECT_FALSE(container.read(computed));
    EXPECT_FALSE(container.read(nav).has_value());
}

TEST(StateProvider, ListenerWritingBackDoesNotReachLaterListenersOutOfOrder) {
    const auto cell = state::StateProvider<int>(0);
    Container container;
    std::vector<int> second;
    auto clamp = container.listen(cell, [&](int v) {
        // Writing 10 cannot set this off again, since 10 > 10 is false.
        if (v > 10) container.set(cell, 10);
    });
    auto sub = container.listen(cell, [&](int v) { second.push_back(v); });
    // The first listener answers 50 with a nested set to 10. The later listener must get 10 and
    // not the outdated 50 after it, or it would end on a value the cell no longer holds.
    container.set(cell, 50);
    EXPECT_EQ(second, std::vector<int>{10});
    EXPECT_EQ(container.read(cell), 10);
}

// Holds a locale code that starts as fr; setLocale hands a new code to the base class, through
// which the provider hears of it.
class LocaleNotifier : public state::StateNotifier<QString> {
public:
    LocaleNotifier() : StateNotifier(QStringLiteral("fr")) {}
    void setLocale(const QString& code) { setState(code); }
};

TEST(StateNotifierProvider, NotifierMethodsChangeTheWatchedState) {
    const auto locale = state::StateNotifierProvider<LocaleNotifier, QString>(
        [](Ref&) { return std::make_shared<LocaleNotifier>(); });
    const auto greeting = state::Provider<QString>([&](Ref& ref) { return "hello/" + ref.watch(locale); });
    Container container;
    std::vector<QString> seen;
    auto sub = container.watch(greeting, [&](const QString& v) { seen.push_back(v); });
    container.notifier(locale).setLocale("en");
    container.notifier(locale).setLocale("en");
    container.notifier(locale).setLocale("ar");
    EXPECT_EQ(seen, (std::vector<QString>{"hello/fr", "hello/en", "hello/ar"}));
    EXPECT_EQ(container.notifier(locale).state(), "ar");
}

TEST(StateNotifierProvider, ReplacedNotifierNoLongerReachesTheProvider) {
    const auto region = state::StateProvider<QString>(QStringLiteral("fr"));
    // Keeps the replaced notifier alive, so that its method can still be called after the provider
    // has moved on to the next one.
    std::vector<std::shared_ptr<LocaleNotifier>> made;
    const auto locale = state::StateNotifierProvider<LocaleNotifier, QString>([&](Ref& ref) {
        auto n = std::make_shared<LocaleNotifier>();
        // Watching region here ties the notifier to it: a new region builds a new notifier, while
        // setLocale from outside changes the state of the present one.
        n->setLocale(ref.watch(region));
        made.push_back(n);
        return n;
    });
    Container container;
    auto sub = container.listen(locale, [](const QString&) {});
    container.set(region, "es");
    ASSERT_EQ(made.size(), 2u);
    made.front()->setLocale("ar");  // a method of the old notifier finishing late
    EXPECT_EQ(container.read(locale), "es");
    container.notifier(locale).setLocale("en");
    EXPECT_EQ(container.read(locale), "en");
}

TEST(Family, EachArgumentHasItsOwnInstance) {
    int runs = 0;
    const auto lengths = state::StateProvider<int>::family<QString>([&](Ref&, const QString& s) {
        ++runs;
        return static_cast<int>(s.size());
    });
    Container container;
    container.set(lengths("ab"), 50);
    EXPECT_EQ(container.read(lengths("abc")), 3);
    EXPECT_EQ(container.read(lengths(QString("a") + "b")), 50);  // an equal argument, the same instance
    // One run for ab, started by the set, and one for abc; the separately built ab finds the first
    // instance and its 50.
    EXPECT_EQ(runs, 2);
    container.invalidate(lengths("ab"));
    // Invalidating takes the 50 away, and the body gives the length 2 again; abc is untouched.
    EXPECT_EQ(container.read(lengths("ab")), 2);
    EXPECT_EQ(container.read(lengths("abc")), 3);
}

TEST(Family, StreamInstancesFollowTheirOwnQueries) {
    std::map<QString, TestSource<int>> queries;
    const auto counts = state::StreamProvider<int>::family<QString>(
        [&](Ref&, const QString& id) { return queries[id].stream(); });
    Container container;
    auto a = container.listen(counts("a"), [](const AsyncValue<int>&) {});
    auto b = container.listen(counts("b"), [](const AsyncValue<int>&) {});
    queries["a"].push(1);
    EXPECT_EQ(container.read(counts("a")).value(), 1);
    EXPECT_TRUE(container.read(counts("b")).isLoading());
    EXPECT_FALSE(container.read(counts("b")).hasValue());
}

TEST(Family, FutureInstancesComputeForTheirOwnArgument) {
    async::FakeClock clock;
    const auto totals = state::FutureProvider<int>::family<int>([&](Ref&, const int& month) -> QCoro::Task<int> {
                            // The argument doubles as the wait: 3 is done after 3 ms with 300, and
                            // 4 needs the extra 1 ms to reach 400.
                            co_await clock.sleep(std::chrono::milliseconds(month));
                            co_return month * 100;
                        }).autoDispose();
    Container container;
    auto march = container.listen(totals(3), [](const AsyncValue<int>&) {});
    auto april = container.listen(totals(4), [](const AsyncValue<int>&) {});
    clock.advance(3ms);
    EXPECT_EQ(container.read(totals(3)).value(), 300);
    EXPECT_TRUE(container.read(totals(4)).isLoading());
    clock.advance(1ms);
    EXPECT_EQ(container.read(totals(4)).value(), 400);
}

// A family body may still read its argument after a wait, even when its instance was dropped.
TEST(Family, ArgumentOutlivesADroppedInstancesComputation) {
    async::FakeClock clock;
    std::vector<QString> finished;
    const auto lookups = state::FutureProvider<QString>::family<QString>(
                             [&](Ref&, const QString& id) -> QCoro::Task<QString> {
                                 co_await clock.sleep(5ms);
                                 // This body does not touch its ref, so it runs to the end even
                                 // after its instance was dropped.
                                 finished.push_back(id);
                                 co_return id;
                             })
                             .autoDispose();
    Container container;
    // The argument is a temporary that dies with this statement, yet the waiting computation reads
    // client-7 after 5 ms, so the family has to keep the value alive itself.
    auto sub = container.listen(lookups(QString("client-%1").arg(7)), [](const AsyncValue<QString>&) {});
    sub.cancel();
    drainEvents();
    ASSERT_FALSE(container.contains(lookups("client-7")));
    clock.advance(5ms);
    EXPECT_EQ(finished, std::vector<QString>{"client-7"});
}

TEST(Container, CircularDependencyIsReportedNotFollowedForever) {
    // The two providers refer to each other, so the body of chicken goes through a function that
    // is filled in after egg exists and before the first read.
    std::function<int(Ref&)> chickenBody;
    const auto chicken = state::Provider<int>([&](Ref& ref) { return chickenBody(ref); });
    const auto egg = state::Provider<int>([&](Ref& ref) { return ref.watch(chicken) + 1; });
    chickenBody = [&](Ref& ref) { return ref.watch(egg) + 1; };
    Container container;
    // egg asks chicken, which asks egg while it is still being computed. The cycle ends in a
    // logic_error, and neither half-built provider stays in the container.
    EXPECT_THROW(container.read(egg), std::logic_error);
    EXPECT_FALSE(container.contains(egg));
    EXPECT_FALSE(container.contains(chicken));
}

// Auto-dispose providers go once nothing listens; the next read starts from the initial value.
TEST(AutoDispose, DroppedWithItsLastListenerAndStartedAgain) {
    // Declared before the container so that it outlives it: the last read starts a new instance,
    // whose disposer may run as late as the container's destruction.
    int disposed = 0;
    const auto date = state::StateProvider<int>([&](Ref& ref) {
                          ref.onDispose([&] { ++disposed; });
                          return 1;
                      }).autoDispose();
    Container container;
    auto first = container.listen(date, [](int) {});
    auto second = container.listen(date, [](int) {});
    container.set(date, 7);
    first.cancel();
    drainEvents();
    EXPECT_EQ(container.read(date), 7);  // one listener remains
    second.cancel();
    drainEvents();
    EXPECT_FALSE(container.contains(date));
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(container.read(date), 1);
}

TEST(AutoDispose, ChainIsDroppedAndItsQueryClosed) {
    TestSource<int> query;
    const auto date = state::StateProvider<int>(1).autoDispose();
    const auto day = state::StreamProvider<int>([&](Ref& ref) {
                         ref.watch(date);
                         return query.stream();
                     }).autoDispose();
    Container container;
    auto sub = container.listen(day, [](const AsyncValue<int>&) {});
    container.set(date, 5);
    // The rebuild for date 5 has closed the earlier stream, so one is open and not two.
    EXPECT_EQ(query.open(), 1);
    sub.cancel();
    drainEvents();
    EXPECT_FALSE(container.contains(day));
    // day was the one watcher of date, so dropping day frees date as well, and both are gone after
    // one drain. The read below starts again from 1, not 5.
    EXPECT_FALSE(container.contains(date));
    EXPECT_EQ(query.open(), 0);
    EXPECT_EQ(container.read(date), 1);
}

TEST(AutoDispose, SurvivesARebuildOfItsWatcher) {
    const auto date = state::StateProvider<int>(1).autoDispose();
    const auto trigger = state::StateProvider<int>(0);
    const auto view = state::Provider<int>([&](Ref& ref) { return ref.watch(date) + ref.watch(trigger); });
    Container container;
    auto sub = container.listen(view, [](int) {});
    container.set(date, 7);
    container.set(trigger, 1);  // the rebuild lets go of date and takes it again
    drainEvents();
    // A drop during the rebuild would lose the 7 and give the initial 1. The drop is left to the
    // event loop, by which time date is watched again.
    EXPECT_EQ(container.read(date), 7);
}

TEST(AutoDispose, UnlistenedReadIsDroppedFromTheEventLoop) {
    int runs = 0;
    const auto cell = state::StateProvider<int>([&](Ref&) { return ++runs; }).autoDispose();
    Container container;
    EXPECT_EQ(container.read(cell), 1);
    // Nothing drains between the two reads, so the second finds the same instance and the body has
    // run once.
    EXPECT_EQ(container.read(cell), 1);
    drainEvents();
    EXPECT_FALSE(container.contains(cell));
    EXPECT_EQ(container.read(cell), 2);
}

TEST(AutoDispose, FamilyInstancesAreDroppedOneByOne) {
    const auto cells = state::StateProvider<int>::family<int>([](Ref&, const int& n) { return n; }).autoDispose();
    Container container;
    auto a = container.listen(cells(1), [](int) {});
    auto b = container.listen(cells(2), [](int) {});
    // Listeners are counted per argument, so this frees the instance for 1 while the one for 2
    // keeps its own listener.
    a.cancel();
    drainEvents();
    EXPECT_FALSE(container.contains(cells(1)));
    EXPECT_TRUE(container.contains(cells(2)));
}

}  // namespace
