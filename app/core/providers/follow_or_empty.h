#pragma once

#include "platform/state/container.h"

// Reads a future or stream provider under the follow rules, except that a source that failed
// before any value counts as empty instead of failing the reader: for derived values, such as
// the dashboard's counts, that never show an error.
template <class P>
typename P::Value::value_type followOrEmpty(state::Ref& ref, const P& provider) {
    try {
        return ref.follow(provider);
    } catch (const async::CloudError&) {
        return {};
    }
}
