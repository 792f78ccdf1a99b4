#pragma once

#include "platform/state/container.h"

#include <optional>

// Reads a future or stream provider under the follow rules once its first value or failure has
// come, and gives nothing before: the caller then stays loading instead of handing the follow
// rules' empty T{} on as if it had been read. Such a stand-in, delivered as a value, would be
// kept beside the failure of the read that replaces it, and a list whose first read failed would
// show as an empty list.
template <class P>
std::optional<typename P::Value::value_type> followLoaded(state::Ref& ref, const P& provider) {
    if (const typename P::Value now = ref.read(provider); now.isLoading() && !now.hasValue()) {
        ref.watch(provider);  // built again with the first value or failure
        return std::nullopt;
    }
    return ref.follow(provider);
}
