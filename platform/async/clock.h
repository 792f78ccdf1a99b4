#pragma once

#include <QDateTime>
#include <QPointer>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

namespace async {

// The one source of "now", sleeps and timers. Production code never reads the system time
// directly, so tests can run retries and time-outs instantly with FakeClock.
class Clock {
public:
    using Duration = std::chrono::milliseconds;
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;  // UTC
    virtual QCoro::Task<> sleep(Duration d) = 0;
    // Calls fn once after d on the UI thread, unless context was destroyed meanwhile.
    virtual void singleShot(Duration d, QObject* context, std::function<void()> fn) = 0;

    // The clock used by the application; the system clock unless a test installed another.
    static Clock& instance();
    static void setInstance(Clock* clock);  // nullptr restores the system clock
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QCoro::Task<> sleep(Duration d) override;
    void singleShot(Duration d, QObject* context, std::function<void()> fn) override;
};

}  // namespace async
