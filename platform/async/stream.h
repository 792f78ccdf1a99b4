#pragma once

#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/async/post.h"
#include "platform/async/subscription.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include <qcoro/qcorotask.h>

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
        } catch (const std::exception& e) {
            error(asCloudError(e));
            return;
        }
        data(*value);
    }

private:
    std::shared_ptr<detail::Observer<T>> m_observer;
};

namespace detail {
// The work of one asyncMap subscription: values (and errors) wait in arrival order and are
// transformed one at a time, so results leave in the order their inputs came in.
template <class T, class U, class F>
struct AsyncMapQueue {
    Emitter<U> out;
    F transform;
    std::deque<std::variant<T, CloudError>> waiting;
    bool busy = false;
    bool stopped = false;

    AsyncMapQueue(Emitter<U> o, F f) : out(std::move(o)), transform(std::move(f)) {}

    static void push(const std::shared_ptr<AsyncMapQueue>& self, std::variant<T, CloudError> item) {
        self->waiting.push_back(std::move(item));
        // The task keeps itself alive until it ends; it reports every failure downstream.
        if (!self->busy) async::detach(drain(self), QStringLiteral("A stream's transformation"));
    }

    static QCoro::Task<> drain(std::shared_ptr<AsyncMapQueue> self) {
        self->busy = true;
        while (!self->stopped && !self->waiting.empty()) {
            auto item = std::move(self->waiting.front());
            self->waiting.pop_front();
            if (auto* e = std::get_if<CloudError>(&item)) {
                self->out.error(*e);
                continue;
            }
            std::optional<U> result;
            std::optional<CloudError> failure;
            try {
                auto transforming = self->transform(std::get<T>(item));
                result.emplace(co_await std::move(transforming));
            } catch (const std::exception& e) {
                failure = asCloudError(e);
            }
            if (self->stopped) break;
            if (result) self->out.data(*result);
            else self->out.error(*failure);
        }
        self->busy = false;
    }
};
}  // namespace detail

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

    // The stream that make() gives, made anew for each subscriber: for work that keeps state of
    // its own per subscription.
    static Stream deferred(std::function<Stream()> make) {
        return Stream([make = std::move(make)](Emitter<T> out) -> std::function<void()> {
            auto sub = std::make_shared<Subscription>(
                make().subscribe([out](const T& v) { out.data(v); }, [out](const CloudError& e) { out.error(e); }));
            return [sub] { sub->cancel(); };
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

    // Each value transformed by f, which returns a QCoro::Task: one value is transformed at a time
    // and results come out in the order of their inputs, a newer one waiting until the one before
    // it was delivered. A failure of f reaches subscribers as an error and the next value goes on.
    template <class F>
    auto asyncMap(F f) const {
        using U = typename std::decay_t<std::invoke_result_t<F, const T&>>::value_type;
        using Queue = detail::AsyncMapQueue<T, U, F>;
        Stream<T> upstream = *this;
        return Stream<U>([upstream, f = std::move(f)](Emitter<U> out) -> std::function<void()> {
            auto queue = std::make_shared<Queue>(out, f);
            auto sub = std::make_shared<Subscription>(upstream.subscribe(
                [queue](const T& v) { Queue::push(queue, v); },
                [queue](const CloudError& e) { Queue::push(queue, e); }));
            return [sub, queue] {
                queue->stopped = true;
                queue->waiting.clear();
                sub->cancel();
            };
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
