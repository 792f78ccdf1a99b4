#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <qcoro/qcorotask.h>

namespace testing_support {

// Runs a task to completion from a test, serving the event loop meanwhile, and returns its
// result (or rethrows its failure).
template <class T>
T runTask(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
inline void runTask(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

// Lets queued deliveries (posted events, zero timers) run.
inline void drainEvents(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace testing_support
