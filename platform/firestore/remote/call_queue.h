#pragma once

#include "platform/async/post.h"

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <qcoro/qcorotask.h>
#include <thread>

namespace firestore::remote {

// One worker thread that runs blocking calls of the service one after another, in the order
// they were queued: a commit queued after another never overtakes it, and a read queued after
// a commit sees it. The UI thread only queues and later resumes.
class CallQueue {
public:
    CallQueue();
    // Waits for the call under way; calls still queued are dropped (nobody awaits them: every
    // waiting task holds the queue).
    ~CallQueue();
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    void push(std::function<void()> call);

private:
    void runAll();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls;
    bool m_stopping = false;
    std::thread m_worker;
};

namespace detail {

// Runs call on the queue's worker and resumes the awaiting coroutine on the UI thread with its
// result or failure.
template <class T>
class OnQueue {
public:
    OnQueue(CallQueue& queue, std::function<T()> call) : m_queue(queue), m_call(std::move(call)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        m_queue.push([this, h] {
            try {
                m_result.emplace(m_call());
            } catch (...) {
                m_failure = std::current_exception();
            }
            async::post([h] { h.resume(); });
        });
    }
    T await_resume() {
        if (m_failure) std::rethrow_exception(m_failure);
        return std::move(*m_result);
    }

private:
    CallQueue& m_queue;
    std::function<T()> m_call;
    std::optional<T> m_result;
    std::exception_ptr m_failure;
};

}  // namespace detail

// call's result, computed on the queue's worker, for a coroutine of the UI thread. The task holds
// the queue until it completes.
template <class T>
QCoro::Task<T> onQueue(std::shared_ptr<CallQueue> queue, std::function<T()> call) {
    detail::OnQueue<T> calling(*queue, std::move(call));
    T result = co_await calling;
    co_return result;
}

}  // namespace firestore::remote
