#pragma once

#include <functional>

namespace state {

namespace detail {
template <class N, class T>
class NotifierElement;
}

// Base of the objects behind a StateNotifierProvider: the subclass's methods decide the new
// state and call setState, which every watcher of the provider then sees.
template <class T>
class StateNotifier {
public:
    explicit StateNotifier(T initial) : m_state(std::move(initial)) {}
    virtual ~StateNotifier() = default;
    StateNotifier(const StateNotifier&) = delete;
    StateNotifier& operator=(const StateNotifier&) = delete;

    const T& state() const { return m_state; }

protected:
    void setState(T value) {
        m_state = std::move(value);
        if (m_onChange) m_onChange(m_state);
    }

private:
    template <class, class>
    friend class detail::NotifierElement;
    T m_state;
    std::function<void(const T&)> m_onChange;
};

}  // namespace state
