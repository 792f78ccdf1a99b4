#pragma once

#include "platform/async/fake_clock.h"
#include "support/run_task.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace testing_support {

// Lets the work a test left running end: a retry waiting on the fake clock, a request waiting
// for its answer or its time-out, a result posted to the event loop. A coroutine that is never
// resumed stays suspended for good, with everything its frames hold. Run it once the views and
// the state container are gone, so that what resumes finds its run over and stops there.
inline void finishPendingWork(async::FakeClock& clock) {
    // Work that keeps setting new timers must not hold the test forever.
    constexpr int kMaxRounds = 100;
    for (int round = 0; round < kMaxRounds; ++round) {
        drainEvents();
        const std::optional<QDateTime> due = clock.nextDue();
        if (!due) return;
        clock.advance(std::chrono::milliseconds(std::max<qint64>(clock.now().msecsTo(*due), 0)));
    }
}

// A member placed before a fixture's state container (so that it goes after it) runs
// finishPendingWork when the fixture ends.
class PendingWorkFinisher {
public:
    explicit PendingWorkFinisher(async::FakeClock& clock) : m_clock(clock) {}
    ~PendingWorkFinisher() { finishPendingWork(m_clock); }
    PendingWorkFinisher(const PendingWorkFinisher&) = delete;
    PendingWorkFinisher& operator=(const PendingWorkFinisher&) = delete;

private:
    async::FakeClock& m_clock;
};

}  // namespace testing_support
