#pragma once

#include "platform/state/follow_rules.h"
#include "platform/state/providers.h"

#include <memory>
#include <type_traits>
#include <unordered_map>

namespace state {

// Owns the state of every provider: an instance is created when first read and lives until the
// container goes, except auto-dispose providers, dropped once nothing listens to them any more
// (checked from the event loop, so a rebuild that lets go and takes hold again keeps them).
// Everything happens on the UI thread; listeners are told synchronously, and only of changes.
class Container {
public:
    Container() = default;
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    template <class P>
    typename P::Value read(const P& provider) {
        return element(provider)->value();
    }

    // Calls onChange with each new value until the subscription ends.
    template <class P, class F>
    [[nodiscard]] async::Subscription listen(const P& provider, F onChange) {
        return element(provider)->addListener(std::move(onChange));
    }

    // Calls onValue with the current value now, then with each new value until the
    // subscription ends.
    template <class P, class F>
    [[nodiscard]] async::Subscription watch(const P& provider, F onValue) {
        auto e = element(provider);
        auto fn = std::make_shared<F>(std::move(onValue));
        auto subscription = e->addListener([fn](const typename P::Value& v) { (*fn)(v); });
        (*fn)(e->value());
        return subscription;
    }

    // A fresh start: a provider somebody listens to runs its body again at once (a future or
    // stream keeps its last value while it reloads); any other is dropped and starts anew at
    // its next read.
    template <class P>
    void invalidate(const P& provider) {
        auto e = find(provider.definition()->key);
        if (!e) return;
        if (e->listenerCount() > 0) e->rebuild();
        else remove(*e);
    }

    template <class T>
    void set(const StateProvider<T>& provider, std::type_identity_t<T> value) {
        element(provider)->setValue(std::move(value));
    }
    template <class T, class F>
    void update(const StateProvider<T>& provider, F change) {
        auto e = element(provider);
        e->setValue(change(e->value()));
    }

    template <class N, class T>
    N& notifier(const StateNotifierProvider<N, T>& provider) {
        return element(provider)->notifier();
    }

    // Whether the provider currently has an instance here.
    template <class P>
    bool contains(const P& provider) const {
        return find(provider.definition()->key) != nullptr;
    }

private:
    friend class Ref;
    friend class detail::ElementBase;

    template <class P>
    std::shared_ptr<typename P::Element> element(const P& provider) {
        using E = typename P::Element;
        const auto& def = provider.definition();
        if (auto found = find(def->key)) return std::static_pointer_cast<E>(found);
        auto created = std::make_shared<E>(*this, def);
        m_elements.emplace(def->key.id, created);
        try {
            created->rebuild();
        } catch (...) {
            remove(*created);
            throw;
        }
        if (created->autoDisposes()) scheduleDisposeCheck(created);
        return created;
    }

    std::shared_ptr<detail::ElementBase> find(const detail::Key& key) const;
    void remove(detail::ElementBase& element);
    void scheduleDisposeCheck(std::weak_ptr<detail::ElementBase> element);

    std::unordered_multimap<const void*, std::shared_ptr<detail::ElementBase>> m_elements;
    bool m_closing = false;
};

// Ref's templates need the whole container.

template <class P>
typename P::Value Ref::watch(const P& provider) {
    auto self = owner();
    auto watched = m_container.element(provider);
    std::weak_ptr<detail::ElementBase> weak = self;
    self->addDependency(watched->addListener([weak](const typename P::Value&) {
        if (auto s = weak.lock()) s->rebuild();
    }));
    return watched->value();
}

template <class P>
typename P::Value::value_type Ref::follow(const P& provider) {
    using Followed = detail::Followed<typename P::Value::value_type>;
    auto self = owner();
    auto followed = m_container.element(provider);
    const Followed seen = Followed::of(followed->value());
    std::weak_ptr<detail::ElementBase> weak = self;
    self->addDependency(followed->addListener([weak, seen](const typename P::Value& v) {
        if (Followed::of(v).sameAs(seen)) return;
        if (auto s = weak.lock()) s->rebuild();
    }));
    return seen.read();
}

template <class P>
typename P::Value Ref::read(const P& provider) {
    owner();
    return m_container.read(provider);
}

template <class P, class F>
void Ref::listen(const P& provider, F onChange) {
    auto self = owner();
    self->addDependency(m_container.element(provider)->addListener(std::move(onChange)));
}

template <class P>
void Ref::invalidate(const P& provider) {
    owner();
    m_container.invalidate(provider);
}

}  // namespace state
