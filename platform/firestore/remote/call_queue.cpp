#include "platform/firestore/remote/call_queue.h"

namespace firestore::remote {

CallQueue::CallQueue() : m_worker([this] { runAll(); }) {}

CallQueue::~CallQueue() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void CallQueue::push(std::function<void()> call) {
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_wake.notify_all();
}

void CallQueue::runAll() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_calls.empty(); });
        if (m_stopping) return;
        const std::function<void()> call = std::move(m_calls.front());
        m_calls.pop_front();
        lock.unlock();
        call();
        lock.lock();
    }
}

}  // namespace firestore::remote
