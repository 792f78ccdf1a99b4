#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace testing_support {

// Holds scripted answers back until the test lets them go: a handler does co_await gate.wait().
class Gate {
public:
    struct Awaiter {
        Gate* gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { gate->m_waiting.push_back(h); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }
    void release() {
        for (auto h : std::exchange(m_waiting, {})) h.resume();
    }
    bool holding() const { return !m_waiting.empty(); }

private:
    std::vector<std::coroutine_handle<>> m_waiting;
};

}  // namespace testing_support
