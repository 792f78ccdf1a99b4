#pragma once

#include "platform/async/clock.h"

#include <coroutine>
#include <map>
#include <optional>

namespace async {

// A clock that moves only when told. Sleepers and timers due at or before the new time run in
// order of their deadlines during advance(); nothing waits for real.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(Duration d) override;
    void singleShot(Duration d, QObject* context, std::function<void()> fn) override;

    void advance(Duration d);
    void setNow(QDateTime t) { m_now = t.toUTC(); }
    // Number of sleeps and timers still waiting.
    int pending() const { return static_cast<int>(m_due.size()); }
    // The time of the earliest sleep or timer still waiting (none when nothing waits).
    std::optional<QDateTime> nextDue() const {
        return m_due.empty() ? std::nullopt : std::optional<QDateTime>(m_due.begin()->first);
    }

private:
    struct SleepAwaiter;
    QDateTime m_now;
    std::multimap<QDateTime, std::function<void()>> m_due;
};

// Installs a clock for the lifetime of the guard (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) { Clock::setInstance(&c); }
    ~ScopedClock() { Clock::setInstance(nullptr); }
};

}  // namespace async
