#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

namespace testing_support {

namespace detail {
// QCoro::waitFor never returns when the task fails (its loop is left running), so the failure is
// caught here and rethrown by runTask.
template <class T>
QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr& failure) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return std::nullopt;
}
inline QCoro::Task<bool> catching(QCoro::Task<> task, std::exception_ptr& failure) {
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return true;
}
}  // namespace detail

// Runs a task to completion from a test, serving the event loop meanwhile, and returns its
// result (or rethrows its failure).
template <class T>
T runTask(QCoro::Task<T>&& task) {
    std::exception_ptr failure;
    std::optional<T> result = QCoro::waitFor(detail::catching(std::move(task), failure));
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}
inline void runTask(QCoro::Task<>&& task) {
    std::exception_ptr failure;
    QCoro::waitFor(detail::catching(std::move(task), failure));
    if (failure) std::rethrow_exception(failure);
}

// Lets queued deliveries (posted events, zero timers) run.
inline void drainEvents(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace testing_support
