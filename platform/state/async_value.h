#pragma once

#include "platform/async/cloud_error.h"

#include <concepts>
#include <memory>
#include <optional>

namespace state {

// The state of a future or stream provider: loading, data or error. A reload or a failure after
// an earlier value keeps that value, so a view can go on showing it.
template <class T>
class AsyncValue {
public:
    using value_type = T;

    AsyncValue() = default;  // loading, nothing yet

    static AsyncValue loading() { return {}; }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.m_state = State::Data;
        v.m_value = std::make_shared<const T>(std::move(value));
        return v;
    }
    static AsyncValue failure(async::CloudError error) {
        AsyncValue v;
        v.m_state = State::Error;
        v.m_error = std::move(error);
        return v;
    }

    // Loading again, keeping this value.
    AsyncValue reloading() const {
        AsyncValue v;
        v.m_value = m_value;
        return v;
    }
    // Failed, keeping this value.
    AsyncValue failed(async::CloudError error) const {
        AsyncValue v = failure(std::move(error));
        v.m_value = m_value;
        return v;
    }

    bool isLoading() const { return m_state == State::Loading; }
    bool hasError() const { return m_state == State::Error; }
    bool hasValue() const { return m_value != nullptr; }

    // The current or kept value. Without one it throws the error, or "unavailable" while loading.
    const T& value() const {
        if (m_value) return *m_value;
        if (m_error) throw *m_error;
        throw async::CloudError(QStringLiteral("unavailable"), QStringLiteral("no value yet"));
    }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    // The failure, only in the error state.
    const std::optional<async::CloudError>& error() const { return m_error; }

    // Whether nothing a watcher could see differs. The value is shared between copies, so a kept
    // value is recognised as the same even when T has no equality.
    bool sameAs(const AsyncValue& other) const {
        if (m_state != other.m_state || m_error != other.m_error) return false;
        if (m_value == other.m_value) return true;
        if (!m_value || !other.m_value) return false;
        if constexpr (std::equality_comparable<T>) return *m_value == *other.m_value;
        else return false;
    }
    bool operator==(const AsyncValue& other) const
        requires std::equality_comparable<T>
    {
        return sameAs(other);
    }

    // The shared value itself (null without one); lets followers compare by identity.
    const std::shared_ptr<const T>& sharedValue() const { return m_value; }

private:
    enum class State { Loading, Data, Error };
    State m_state = State::Loading;
    std::shared_ptr<const T> m_value;
    std::optional<async::CloudError> m_error;
};

}  // namespace state
