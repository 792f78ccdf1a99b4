/*
 * Runs queued calls on a fixed set of threads that share one deque under one mutex. Each worker
 * waits until the front call may start, runs it outside the lock, then wakes the others, since its
 * end may be what the front call was waiting for.
 */
#include "platform/firestore/remote/call_queue.h"

namespace firestore::remote {

CallQueue::CallQueue() {
    for (int i = 0; i < kWorkers; ++i) m_workers.emplace_back([this] { work(); });
}

CallQueue::~CallQueue() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& w : m_workers) w.join();
}

void CallQueue::push(Kind kind, std::function<void()> call) {
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back({kind, std::move(call)});
    }
    m_wake.notify_all();
}

// Only the front call is considered, so a waiting write also holds back the reads behind it: with
// R1, W, R2 queued, R2 starts after W has ended.
bool CallQueue::nextMayStart() const {
    if (m_calls.empty() || m_writeRunning) return false;
    return m_calls.front().kind == Kind::Read || m_readsRunning == 0;
}

void CallQueue::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || nextMayStart(); });
        if (m_stopping) return;
        const Call call = std::move(m_calls.front());
        m_calls.pop_front();
        const bool write = call.kind == Kind::Write;
        if (write) {
            m_writeRunning = true;
        } else {
            ++m_readsRunning;
        }
        lock.unlock();
        call.run();
        lock.lock();
        if (write) {
            m_writeRunning = false;
        } else {
            --m_readsRunning;
        }
        m_wake.notify_all();
    }
}

}  // namespace firestore::remote
