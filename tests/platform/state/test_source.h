#pragma once

#include "platform/async/stream.h"

#include <vector>

// A hand-driven live source: the test pushes values or errors to every open subscription and
// counts how many are open, as a database query would be.
template <class T>
class TestSource {
public:
    async::Stream<T> stream() {
        return async::Stream<T>([this](async::Emitter<T> out) -> std::function<void()> {
            ++m_opened;
            m_outs.push_back(out);
            return {};
        });
    }
    void push(const T& value) const {
        for (const auto& out : m_outs) out.data(value);
    }
    void fail(const QString& code) const {
        for (const auto& out : m_outs) out.error(async::CloudError(code, QStringLiteral("test")));
    }
    int open() const {
        int n = 0;
        for (const auto& out : m_outs) n += out.active() ? 1 : 0;
        return n;
    }
    int opened() const { return m_opened; }

private:
    std::vector<async::Emitter<T>> m_outs;
    int m_opened = 0;
};

// A stream that delivers its one value during subscribe, so a provider built on it has data
// as soon as its body ran.
template <class T>
async::Stream<T> syncJust(T value) {
    return async::Stream<T>([value](async::Emitter<T> out) -> std::function<void()> {
        out.data(value);
        return {};
    });
}
