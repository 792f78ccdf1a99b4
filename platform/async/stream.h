#pragma once

#include "platform/async/cloud_error.h"
#include "platform/async/post.h"
#include "platform/async/subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace async {

namespace detail {
template <class T>
struct Observer {
    std::function<void(const T&)> onData;
    std::function<void(const CloudError&)> onError;
    bool active = true;
};
}  // namespace detail

// The sending end of one subscription, handed to a stream's source. Values sent after the
// subscription was cancelled are dropped.
template <class T>
class Emitter {
public:
    explicit Emitter(std::shared_ptr<detail::Observer<T>> o) : m_observer(std::move(o)) {}

    bool active() const { return m_observer->active; }
    void data(const T& value) const {
        if (m_observer->active && m_observer->onData) m_observer->onData(value);
    }
    void error(const CloudError& e) const {
        if (m_observer->active && m_observer->onError) m_observer->onError(e);
    }
    // Runs fn and sends its value, or its failure as an error.
    template <class F>
    void dataFrom(F&& fn) const {
        std::optional<T> value;
        try {
            value.emplace(fn());
        } catch (const CloudError& e) {
            error(e);
            return;
        } catch (const std::exception& e) {
            error(CloudError(QStringLiteral("unknown"), QString::fromUtf8(e.what())));
            return;
        }
        data(*value);
    }

private:
    std::shared_ptr<detail::Observer<T>> m_observer;
};

// A cold stream of values: the work starts when somebody subscribes and stops when that
// subscription ends. Every subscriber gets its own run of the source.
template <class T>
class Stream {
public:
    using value_type = T;
    // Starts the work for one subscriber; returns the action that stops it.
    using Source = std::function<std::function<void()>(Emitter<T>)>;

    Stream() : Stream(empty()) {}
    explicit Stream(Source source) : m_source(std::make_shared<Source>(std::move(source))) {}

    Subscription subscribe(std::function<void(const T&)> onData,
                           std::function<void(const CloudError&)> onError = {}) const {
        auto observer = std::make_shared<detail::Observer<T>>();
        observer->onData = std::move(onData);
        observer->onError = std::move(onError);
        std::function<void()> stop = (*m_source)(Emitter<T>(observer));
        return Subscription([observer, stop = std::move(stop)] {
            observer->active = false;
            if (stop) stop();
        });
    }

    // One value, delivered from the event loop after subscribe() has returned.
    static Stream just(T value) {
        return Stream([value = std::move(value)](Emitter<T> out) -> std::function<void()> {
            post([out, value] { out.data(value); });
            return {};
        });
    }
    static Stream failing(CloudError e) {
        return Stream([e = std::move(e)](Emitter<T> out) -> std::function<void()> {
            post([out, e] { out.error(e); });
            return {};
        });
    }
    // A stream that never delivers anything.
    static Stream empty() {
        return Stream([](Emitter<T>) -> std::function<void()> { return {}; });
    }

    // Each value transformed by f; an exception thrown by f reaches subscribers as an error.
    template <class F>
    auto map(F f) const {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        Stream<T> upstream = *this;
        return Stream<U>([upstream, f = std::move(f)](Emitter<U> out) -> std::function<void()> {
            auto sub = std::make_shared<Subscription>(upstream.subscribe(
                [out, f](const T& v) { out.dataFrom([&] { return f(v); }); },
                [out](const CloudError& e) { out.error(e); }));
            return [sub] { sub->cancel(); };
        });
    }

    // Drops a value equal to the one delivered just before it.
    Stream distinct() const { return distinctBy([](const T& v) -> const T& { return v; }); }

    // Drops a value whose key equals the previous value's key.
    template <class K>
    Stream distinctBy(K key) const {
        Stream<T> upstream = *this;
        return Stream([upstream, key = std::move(key)](Emitter<T> out) -> std::function<void()> {
            using Key = std::decay_t<std::invoke_result_t<K, const T&>>;
            auto last = std::make_shared<std::optional<Key>>();
            auto sub = std::make_shared<Subscription>(upstream.subscribe(
                [out, key, last](const T& v) {
                    Key k = key(v);
                    if (*last && **last == k) return;
                    *last = std::move(k);
                    out.data(v);
                },
                [out](const CloudError& e) { out.error(e); }));
            return [sub] { sub->cancel(); };
        });
    }

private:
    std::shared_ptr<const Source> m_source;
};

}  // namespace async
