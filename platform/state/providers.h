#pragma once

#include "platform/async/stream.h"
#include "platform/state/async_value.h"
#include "platform/async/detach.h"
#include "platform/state/element.h"
#include "platform/state/ref.h"
#include "platform/state/state_notifier.h"

#include <concepts>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace state {

template <class P, class Arg>
class Family;

namespace detail {

// Plain values and state cells: the body gives the (initial) value.
template <class T>
class ValueElement final : public Node<T> {
public:
    using Body = std::function<T(Ref&)>;
    ValueElement(Container& c, std::shared_ptr<const Def<Body>> def)
        : Node<T>(c, def->key, def->autoDispose), m_def(std::move(def)) {}

protected:
    void build(Ref& ref) override { this->setValue(m_def->body(ref)); }

private:
    std::shared_ptr<const Def<Body>> m_def;
};

// A state cell whose value a notifier object holds and changes through its own methods.
template <class N, class T>
class NotifierElement final : public Node<T> {
public:
    using Body = std::function<std::shared_ptr<N>(Ref&)>;
    NotifierElement(Container& c, std::shared_ptr<const Def<Body>> def)
        : Node<T>(c, def->key, def->autoDispose), m_def(std::move(def)) {}
    ~NotifierElement() override { cancelBuild(); }

    N& notifier() const { return *m_notifier; }

protected:
    void build(Ref& ref) override {
        m_notifier = m_def->body(ref);
        m_notifier->m_onChange = [this](const T& v) { this->setValue(v); };
        this->setValue(m_notifier->state());
    }
    // A replaced notifier may live on in a running task; it must not reach this element any more.
    void cancelBuild() override {
        if (m_notifier) m_notifier->m_onChange = nullptr;
    }

private:
    std::shared_ptr<const Def<Body>> m_def;
    std::shared_ptr<N> m_notifier;
};

// One computation per build. A newer build makes the result of a computation still running
// stale: it is dropped when it arrives.
template <class T>
class FutureElement final : public Node<AsyncValue<T>> {
public:
    using Body = std::function<QCoro::Task<T>(Ref&)>;
    FutureElement(Container& c, std::shared_ptr<const Def<Body>> def)
        : Node<AsyncValue<T>>(c, def->key, def->autoDispose), m_def(std::move(def)) {
        this->setValue(AsyncValue<T>::loading());
    }

protected:
    void build(Ref& ref) override {
        this->setValue(this->value().reloading());
        try {
            // The computation keeps the ref and the body (with a family's argument) alive: the
            // body may use them after each wait, even when this element is gone by then.
            async::detach(run(std::static_pointer_cast<FutureElement>(this->shared_from_this()),
                              this->generation(), this->currentRef(), m_def, m_def->body(ref)),
                          QStringLiteral("A provider's computation"));
        } catch (const std::exception& e) {
            this->setValue(this->value().failed(async::asCloudError(e)));
        }
    }

private:
    static QCoro::Task<> run(std::weak_ptr<FutureElement> element, std::uint64_t generation,
                             std::shared_ptr<Ref> ref, std::shared_ptr<const Def<Body>> def,
                             QCoro::Task<T> computation) {
        std::optional<T> result;
        std::optional<async::CloudError> failure;
        try {
            result.emplace(co_await std::move(computation));
        } catch (const std::exception& e) {
            failure = async::asCloudError(e);
        }
        auto self = element.lock();
        if (!self || self->disposed() || self->generation() != generation) co_return;
        if (result) self->setValue(AsyncValue<T>::data(std::move(*result)));
        else self->setValue(self->value().failed(*failure));
        (void)ref, (void)def;
    }

    std::shared_ptr<const Def<Body>> m_def;
};

// A live stream per build; a rebuild closes the previous subscription before opening the next.
template <class T>
class StreamElement final : public Node<AsyncValue<T>> {
public:
    using Body = std::function<async::Stream<T>(Ref&)>;
    StreamElement(Container& c, std::shared_ptr<const Def<Body>> def)
        : Node<AsyncValue<T>>(c, def->key, def->autoDispose), m_def(std::move(def)) {
        this->setValue(AsyncValue<T>::loading());
    }
    ~StreamElement() override { cancelBuild(); }

protected:
    void build(Ref& ref) override {
        this->setValue(this->value().reloading());
        try {
            m_subscription = m_def->body(ref).subscribe(
                [this](const T& v) { this->setValue(AsyncValue<T>::data(v)); },
                [this](const async::CloudError& e) { this->setValue(this->value().failed(e)); });
        } catch (const std::exception& e) {
            this->setValue(this->value().failed(async::asCloudError(e)));
        }
    }
    void cancelBuild() override { m_subscription.cancel(); }

private:
    std::shared_ptr<const Def<Body>> m_def;
    async::Subscription m_subscription;
};

// What every provider constant is: a shared definition whose address names it in a container.
template <class Self, class E, class Result>
class ProviderBase {
public:
    using Element = E;
    using Value = typename E::Value;
    using Body = std::function<Result(Ref&)>;
    using Definition = Def<Body>;

    explicit ProviderBase(Body body) : m_def(make(std::move(body), false)) {}
    explicit ProviderBase(std::shared_ptr<const Definition> def) : m_def(std::move(def)) {}

    // The same provider, dropped from its container when nothing listens to it any more; the
    // next read starts again from the beginning.
    Self autoDispose() const { return Self(make(m_def->body, true)); }

    // A provider per argument: each argument has its own independent instance.
    template <class Arg>
    static Family<Self, Arg> family(std::function<Result(Ref&, const Arg&)> body) {
        return Family<Self, Arg>(std::move(body));
    }

    const std::shared_ptr<const Definition>& definition() const { return m_def; }

private:
    static std::shared_ptr<const Definition> make(Body body, bool autoDispose) {
        auto def = std::make_shared<Definition>();
        def->key.id = def.get();
        def->body = std::move(body);
        def->autoDispose = autoDispose;
        return def;
    }

    std::shared_ptr<const Definition> m_def;
};

}  // namespace detail

// A plain value computed by its body (a service object, a value derived from others).
template <class T>
class Provider : public detail::ProviderBase<Provider<T>, detail::ValueElement<T>, T> {
public:
    using detail::ProviderBase<Provider, detail::ValueElement<T>, T>::ProviderBase;
};

// A state cell: the body gives the initial value, code outside providers replaces it through
// Container::set or Container::update.
template <class T>
class StateProvider : public detail::ProviderBase<StateProvider<T>, detail::ValueElement<T>, T> {
    using Base = detail::ProviderBase<StateProvider, detail::ValueElement<T>, T>;

public:
    using Base::Base;
    // A fixed initial value. (Not offered for callables, which are bodies: a captureless lambda
    // would otherwise also pass as a bool.)
    template <class V>
        requires std::convertible_to<V, T> && (!std::invocable<V, Ref&>)
    explicit StateProvider(V initial) : Base([initial = T(std::move(initial))](Ref&) { return initial; }) {}
};

// A state cell held by a notifier object (derived from StateNotifier<T>) whose methods change it.
template <class N, class T>
class StateNotifierProvider
    : public detail::ProviderBase<StateNotifierProvider<N, T>, detail::NotifierElement<N, T>, std::shared_ptr<N>> {
public:
    using detail::ProviderBase<StateNotifierProvider, detail::NotifierElement<N, T>,
                               std::shared_ptr<N>>::ProviderBase;
};

// One computation: loading, then its data or its error.
template <class T>
class FutureProvider : public detail::ProviderBase<FutureProvider<T>, detail::FutureElement<T>, QCoro::Task<T>> {
public:
    using detail::ProviderBase<FutureProvider, detail::FutureElement<T>, QCoro::Task<T>>::ProviderBase;
};

// A live stream: loading, then each value it delivers, or its error.
template <class T>
class StreamProvider
    : public detail::ProviderBase<StreamProvider<T>, detail::StreamElement<T>, async::Stream<T>> {
public:
    using detail::ProviderBase<StreamProvider, detail::StreamElement<T>, async::Stream<T>>::ProviderBase;
};

// Providers of kind P keyed by an argument. family(arg) names the instance for arg: equal
// arguments share one instance, different ones are independent.
template <class P, class Arg>
class Family {
public:
    using Result = std::invoke_result_t<typename P::Body, Ref&>;
    using Body = std::function<Result(Ref&, const Arg&)>;

    explicit Family(Body body) : m_shared(std::make_shared<const Shared>(Shared{std::move(body), false})) {}

    P operator()(const Arg& arg) const {
        auto def = std::make_shared<typename P::Definition>();
        def->key = detail::Key{m_shared.get(), std::make_shared<const Arg>(arg), &argEquals};
        def->body = [shared = m_shared, arg](Ref& ref) { return shared->body(ref, arg); };
        def->autoDispose = m_shared->autoDispose;
        return P(std::move(def));
    }

    Family autoDispose() const { return Family(std::make_shared<const Shared>(Shared{m_shared->body, true})); }

private:
    struct Shared {
        Body body;
        bool autoDispose;
    };
    explicit Family(std::shared_ptr<const Shared> shared) : m_shared(std::move(shared)) {}

    static bool argEquals(const void* a, const void* b) {
        return *static_cast<const Arg*>(a) == *static_cast<const Arg*>(b);
    }

    std::shared_ptr<const Shared> m_shared;
};

}  // namespace state
