#pragma once

#include "platform/state/async_value.h"

#include <concepts>
#include <memory>
#include <optional>

namespace state::detail {

// What a follower reads of a future or stream provider (see Ref::follow): the data value, the
// last value while reloading or after a later failure, the empty value (T{}) while loading for
// the first time, and the error when it failed before any value.
template <class T>
struct Followed {
    std::shared_ptr<const T> value;  // null: the empty value
    std::optional<async::CloudError> error;

    static Followed of(const AsyncValue<T>& v) {
        if (v.hasValue()) return {v.sharedValue(), std::nullopt};
        if (v.hasError()) return {nullptr, v.error()};
        return {};
    }

    T read() const {
        if (error) throw *error;
        return value ? *value : T{};
    }

    // Whether a follower would read the same thing; a follower is rebuilt only when not.
    bool sameAs(const Followed& other) const {
        if (error || other.error) return error == other.error;
        if (value == other.value) return true;
        if constexpr (std::equality_comparable<T>) {
            const T empty{};
            return (value ? *value : empty) == (other.value ? *other.value : empty);
        } else {
            return false;
        }
    }
};

}  // namespace state::detail
