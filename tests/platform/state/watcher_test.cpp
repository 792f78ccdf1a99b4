/*
 * Pins down when a state::Watcher's callbacks stop: on destruction of the owner object, of the
 * watcher itself, or of both together when the watcher is a member of its owner. Each test changes
 * a value in a Container, ends one of those lifetimes, and checks what still arrives or still
 * exists.
 */
#include "platform/state/state.h"
#include "support/run_task.h"

#include <QObject>
#include <gtest/gtest.h>

using state::Container;
using state::Ref;
using testing_support::drainEvents;

namespace {

TEST(Watcher, CallsNowAndOnEveryChangeUntilItsOwnerIsDestroyed) {
    const auto selected = state::StateProvider<int>(1).autoDispose();
    Container container;
    auto* view = new QObject;
    state::Watcher watcher(container, view);
    std::vector<int> seen;
    watcher.watch(selected, [&](int v) { seen.push_back(v); });
    container.set(selected, 2);
    delete view;
    // The entry is looked for only after pending events have run, so the test does not need its
    // disposal to happen inside delete.
    drainEvents();
    EXPECT_FALSE(container.contains(selected));  // its last watcher went
    container.set(selected, 3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Watcher, EndsItsSubscriptionsWhenDestroyedBeforeItsOwner) {
    const auto cell = state::StateProvider<int>(1);
    Container container;
    QObject view;
    std::vector<int> seen;
    {
        state::Watcher watcher(container, &view);
        // listen reports changes only: the starting 1 is missing from seen, whereas watch in the
        // test above delivered it at once.
        watcher.listen(cell, [&](int v) { seen.push_back(v); });
        container.set(cell, 2);
    }
    container.set(cell, 3);
    EXPECT_EQ(seen, std::vector<int>{2});
}

// The usual shape: the watcher is a member of the view it serves.
class DayView : public QObject {
public:
    DayView(Container& c, const state::StateProvider<int>& day) : m_watcher(c, this) {
        m_watcher.watch(day, [this](int d) { shown = d; });
    }
    int shown = 0;

private:
    // Declared after shown, so it is destroyed first and its callback cannot write to a field that
    // is gone.
    state::Watcher m_watcher;
};

TEST(Watcher, MemberOfItsViewEndsWithTheView) {
    const auto day = state::StateProvider<int>(4).autoDispose();
    Container container;
    auto* view = new DayView(container, day);
    EXPECT_EQ(view->shown, 4);
    container.set(day, 5);
    EXPECT_EQ(view->shown, 5);
    delete view;
    drainEvents();
    EXPECT_FALSE(container.contains(day));
}

}  // namespace
