#pragma once

#include "platform/async/subscription.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace state {

class Container;
class Ref;

namespace detail {

// Names one provider instance in a container: the provider or family it comes from and, for a
// family, its argument.
struct Key {
    const void* id = nullptr;
    std::shared_ptr<const void> arg;
    bool (*argEquals)(const void*, const void*) = nullptr;

    bool operator==(const Key& other) const {
        if (id != other.id) return false;
        if (!arg || !other.arg) return !arg && !other.arg;
        return argEquals(arg.get(), other.arg.get());
    }
};

// What a provider constant holds: its key, its body and whether it is dropped when unwatched.
template <class Body>
struct Def {
    Key key;
    Body body;
    bool autoDispose = false;
};

// Whether a new value is indistinguishable from the old one for a watcher. Types without an
// equality always count as changed.
template <class V>
bool unchanged(const V& a, const V& b) {
    if constexpr (requires { a.sameAs(b); }) return a.sameAs(b);
    else if constexpr (std::equality_comparable<V>) return a == b;
    else return false;
}

// One provider's live state in a container: its build (the body's run with its subscription or
// computation), what that build watches, and how many listen to it.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(Container& container, Key key, bool autoDispose)
        : m_container(container), m_key(std::move(key)), m_autoDispose(autoDispose) {}
    virtual ~ElementBase();
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;

    const Key& key() const { return m_key; }
    Container& container() const { return m_container; }
    // Changes with every build, so work started by an earlier build can tell it is stale.
    std::uint64_t generation() const { return m_generation; }
    bool autoDisposes() const { return m_autoDispose; }
    bool disposed() const { return m_disposed; }
    int listenerCount() const { return m_listenerCount; }

    // Ends the current build and runs the body again. Asked while the body is running, it runs
    // once more as soon as the current run returns.
    void rebuild();
    // Ends the current build for good; the container has already forgotten this element.
    void dispose();

    // Ties a subscription or clean-up to the current build: it ends when the build ends.
    void addDependency(async::Subscription subscription);
    void addDisposer(std::function<void()> fn);

protected:
    virtual void build(Ref& ref) = 0;
    // Stops what the current build runs by itself (its stream subscription, say).
    virtual void cancelBuild() {}
    // The ref of the current build, kept alive by computations that still use it.
    const std::shared_ptr<Ref>& currentRef() const { return m_ref; }

    void listenerAdded() { ++m_listenerCount; }
    void listenerRemoved();

private:
    void teardown();

    Container& m_container;
    Key m_key;
    bool m_autoDispose;
    bool m_building = false;
    bool m_dirty = false;
    bool m_disposed = false;
    int m_listenerCount = 0;
    std::uint64_t m_generation = 0;
    std::shared_ptr<Ref> m_ref;
    std::vector<async::Subscription> m_dependencies;
    std::vector<std::function<void()>> m_disposers;
};

// An element with a value that watchers see: a plain value, a state cell's content or an
// AsyncValue. Listeners hear only of real changes.
template <class V>
class Node : public ElementBase {
public:
    using Value = V;
    using ElementBase::ElementBase;

    const V& value() const {
        // Only a provider that (indirectly) watches itself can read an element before its body
        // has given a value.
        if (!m_value) throw std::logic_error("provider read before it has a value: circular dependency");
        return *m_value;
    }

    void setValue(V value) {
        if (m_value && unchanged(*m_value, value)) return;
        m_value = std::move(value);
        notify();
    }

    // Calls fn with each new value until the subscription ends.
    async::Subscription addListener(std::function<void(const V&)> fn) {
        auto listener = std::make_shared<Listener>(Listener{std::move(fn)});
        m_listeners.push_back(listener);
        listenerAdded();
        std::weak_ptr<Node> self = std::static_pointer_cast<Node>(shared_from_this());
        return async::Subscription([self, listener] {
            listener->active = false;
            if (auto node = self.lock()) node->removeListener(listener);
        });
    }

private:
    struct Listener {
        std::function<void(const V&)> fn;
        bool active = true;
    };

    void notify() {
        // A listener may change this value again; the inner round then tells everybody the newer
        // value and this round must not follow it with the older one.
        const auto keepAlive = weak_from_this().lock();  // a listener may drop this element
        const std::uint64_t round = ++m_round;
        const auto listeners = m_listeners;
        const V current = *m_value;
        for (const auto& l : listeners) {
            if (m_round != round) return;
            if (l->active) l->fn(current);
        }
    }

    void removeListener(const std::shared_ptr<Listener>& listener) {
        std::erase(m_listeners, listener);
        listenerRemoved();
    }

    std::optional<V> m_value;
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::uint64_t m_round = 0;
};

}  // namespace detail
}  // namespace state
