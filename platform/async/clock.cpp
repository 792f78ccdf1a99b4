/*
 * Hands out the installed clock or, without one, a system clock built on Qt's timers.
 */
#include "platform/async/clock.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace async {

namespace {
Clock* installedClock = nullptr;
}

Clock& Clock::instance() {
    static SystemClock system;
    return installedClock ? *installedClock : system;
}

// The pointer is borrowed: the clock must outlive its installation.
void Clock::setInstance(Clock* clock) { installedClock = clock; }

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

QCoro::Task<> SystemClock::sleep(Duration d) {
    // Lives in the coroutine's frame, so it survives the suspension.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(d);
    co_await timer;
}

void SystemClock::singleShot(Duration d, QObject* context, std::function<void()> fn) {
    QTimer::singleShot(d, context, std::move(fn));
}

}  // namespace async
