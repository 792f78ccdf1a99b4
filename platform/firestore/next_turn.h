#pragma once

#include "platform/async/post.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace firestore::detail {

// Resumes the awaiting coroutine from the event loop, as a reply from the network would.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        async::post([h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};

// Runs work at once, so that operations apply in the order they were called, and hands its
// result or failure to the caller on the next turn of the event loop, never inside its call.
template <class T>
QCoro::Task<T> later(std::function<T()> work) {
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        result.emplace(work());
    } catch (...) {
        failure = std::current_exception();
    }
    co_await NextTurn{};
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*result);
}

inline QCoro::Task<> later(std::function<void()> work) {
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    co_await NextTurn{};
    if (failure) std::rethrow_exception(failure);
}

}  // namespace firestore::detail
