#pragma once

#include "platform/state/element.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace state {

// What a provider's body uses to reach other providers. Everything it sets up (watches, listens,
// onDispose callbacks) belongs to the body's current run and ends when the provider is rebuilt
// or dropped. A ref of a run that is over refuses further use with the error "cancelled", which
// ends a stale computation that is still going.
class Ref {
public:
    Ref(Container& container, std::weak_ptr<detail::ElementBase> owner, std::uint64_t generation)
        : m_container(container), m_owner(std::move(owner)), m_generation(generation) {}

    // The provider's value; this provider is rebuilt whenever it changes.
    template <class P>
    typename P::Value watch(const P& provider);

    // The value of a future or stream provider under the follow rules: its data value; while it
    // loads for the first time, an empty value (T{}); while it reloads or after a later failure,
    // its last value. When it failed before any value, this throws its error, which puts the
    // calling provider in error with that same error. This provider is rebuilt only when what
    // it would read here changes.
    template <class P>
    typename P::Value::value_type follow(const P& provider);

    // The provider's current value, without watching it.
    template <class P>
    typename P::Value read(const P& provider);

    // Calls onChange with each new value of the provider while this run lasts.
    template <class P, class F>
    void listen(const P& provider, F onChange);

    template <class P>
    void invalidate(const P& provider);

    // Runs fn when this run ends: on rebuild or when the provider is dropped.
    void onDispose(std::function<void()> fn);

private:
    // The element whose current run this ref belongs to; throws "cancelled" otherwise.
    std::shared_ptr<detail::ElementBase> owner() const;

    Container& m_container;
    std::weak_ptr<detail::ElementBase> m_owner;
    std::uint64_t m_generation;
};

}  // namespace state
