#pragma once

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"

#include <QObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace async {

namespace detail {
template <class T>
struct Race {
    std::optional<T> value;
    std::exception_ptr failure;
    bool finished = false;
    std::coroutine_handle<> waiter;
    QObject timerContext;  // ends the timer once the race is gone

    void finish() {
        if (finished) return;
        finished = true;
        if (auto h = std::exchange(waiter, {})) h.resume();
    }
};

template <class T>
QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<Race<T>> race) {
    try {
        T value = co_await std::move(task);
        if (!race->finished) race->value.emplace(std::move(value));
    } catch (...) {
        if (!race->finished) race->failure = std::current_exception();
    }
    race->finish();
}
}  // namespace detail

// The result or failure of task, or CloudError "deadline-exceeded" when limit (measured by the
// application's Clock) runs out first. The task itself is not stopped: a late result is dropped.
template <class T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, Clock::Duration limit) {
    auto race = std::make_shared<detail::Race<T>>();
    async::detach(detail::runInto(std::move(task), race), QStringLiteral("A task with a time limit"));
    if (!race->finished) {
        std::weak_ptr<detail::Race<T>> weak = race;
        Clock::instance().singleShot(limit, &race->timerContext, [weak, limit] {
            auto r = weak.lock();
            if (!r || r->finished) return;
            r->failure = std::make_exception_ptr(CloudError(
                QStringLiteral("deadline-exceeded"),
                QStringLiteral("no result within %1 ms").arg(limit.count())));
            r->finish();
        });
        struct Awaiter {
            detail::Race<T>& race;
            bool await_ready() const noexcept { return race.finished; }
            void await_suspend(std::coroutine_handle<> h) { race.waiter = h; }
            void await_resume() const noexcept {}
        };
        co_await Awaiter{*race};
    }
    if (race->failure) std::rethrow_exception(race->failure);
    co_return std::move(*race->value);
}

}  // namespace async
