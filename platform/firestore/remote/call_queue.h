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
#include <vector>

namespace firestore::remote {

// Worker threads that run blocking calls of the service for one client. Reads run side by side;
// a write waits until every call queued before it has finished, and every call queued after it
// waits for it, so that writes land in the order they were made and a read queued after a write
// sees it. The UI thread only queues and later resumes.
class CallQueue {
public:
    enum class Kind { Read, Write };
    static constexpr int kWorkers = 8;

    CallQueue();
    // Waits for the calls under way; calls still queued are dropped (nobody awaits them: every
    // waiting task holds the queue).
    ~CallQueue();
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;

    void push(Kind kind, std::function<void()> call);

private:
    struct Call {
        Kind kind;
        std::function<void()> run;
    };
    bool nextMayStart() const;
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Call> m_calls;
    int m_readsRunning = 0;
    bool m_writeRunning = false;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

namespace detail {

// Runs call on the queue's workers and resumes the awaiting coroutine on the UI thread with its
// result or failure.
template <class T>
class OnQueue {
public:
    OnQueue(CallQueue& queue, CallQueue::Kind kind, std::function<T()> call)
        : m_queue(queue), m_kind(kind), m_call(std::move(call)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        m_queue.push(m_kind, [this, h] {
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
    CallQueue::Kind m_kind;
    std::function<T()> m_call;
    std::optional<T> m_result;
    std::exception_ptr m_failure;
};

}  // namespace detail

// call's result, computed on the queue's workers, for a coroutine of the UI thread. The task holds
// the queue until it completes. The call is queued at once, before the task is first awaited.
template <class T>
QCoro::Task<T> onQueue(std::shared_ptr<CallQueue> queue, CallQueue::Kind kind, std::function<T()> call) {
    detail::OnQueue<T> calling(*queue, kind, std::move(call));
    T result = co_await calling;
    co_return result;
}

}  // namespace firestore::remote
