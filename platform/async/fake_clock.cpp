/*
 * Keeps sleeps and timers in one map sorted by deadline and runs them inside advance(), on the
 * caller's stack.
 */
#include "platform/async/fake_clock.h"

namespace async {

struct FakeClock::SleepAwaiter {
    FakeClock& clock;
    QDateTime due;
    // A zero or negative sleep goes on without suspending.
    bool await_ready() const noexcept { return due <= clock.m_now; }
    void await_suspend(std::coroutine_handle<> h) {
        clock.m_due.emplace(due, [h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};

FakeClock::FakeClock(QDateTime start) : m_now(start.toUTC()) {}

FakeClock::~FakeClock() = default;

QCoro::Task<> FakeClock::sleep(Duration d) {
    SleepAwaiter until{*this, m_now.addMSecs(d.count())};
    co_await until;
}

void FakeClock::singleShot(Duration d, QObject* context, std::function<void()> fn) {
    QPointer<QObject> guard(context);
    // A null guard alone could mean "no context given" or "context destroyed"; only the second
    // cancels the call.
    const bool hasContext = context != nullptr;
    m_due.emplace(m_now.addMSecs(d.count()), [guard, hasContext, fn = std::move(fn)] {
        if (!hasContext || guard) fn();
    });
}

void FakeClock::advance(Duration d) {
    const QDateTime target = m_now.addMSecs(d.count());
    // Callbacks may schedule more work; keep taking the earliest entry that is due.
    while (!m_due.empty() && m_due.begin()->first <= target) {
        // Taken out before it runs, so the callback may freely change the map.
        auto node = m_due.extract(m_due.begin());
        // During advance(10 s), a timer due after 3 s sees now() at 3 s.
        m_now = std::max(m_now, node.key());
        node.mapped()();
    }
    m_now = target;
}

}  // namespace async
