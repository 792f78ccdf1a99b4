/*
 * Carries out the delayed local-time conversion: the one thread that moves the state from
 * localPending to converting does the work, and others wait for ready.
 */
#include "app/core/models/record_time.h"

#include <thread>

void RecordTime::convert() const {
    State expected = State::localPending;
    if (m_state.compare_exchange_strong(expected, State::converting, std::memory_order_acquire)) {
        m_dateTime = QDateTime::fromMSecsSinceEpoch(stamp.toMillis(), Qt::LocalTime);
        // Stored last, so that a thread which sees ready also sees the finished date-time.
        m_state.store(State::ready, std::memory_order_release);
        return;
    }
    // Another thread is converting this very value.
    while (m_state.load(std::memory_order_acquire) != State::ready) std::this_thread::yield();
}
