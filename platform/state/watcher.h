#pragma once

#include "platform/state/container.h"

#include <QMetaObject>
#include <QObject>
#include <memory>
#include <vector>

namespace state {

// Binds a view's watches to the view's lifetime: the subscriptions end when the owner is
// destroyed (or the watcher itself goes, whichever comes first), and auto-dispose providers
// that nothing else watches are then dropped.
class Watcher {
public:
    Watcher(Container& container, QObject* owner);
    ~Watcher();
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Calls onValue with the current value now and with every change after.
    template <class P, class F>
    void watch(const P& provider, F onValue) {
        keep(m_container.watch(provider, std::move(onValue)));
    }
    // Calls onChange with every change, not with the current value.
    template <class P, class F>
    void listen(const P& provider, F onChange) {
        keep(m_container.listen(provider, std::move(onChange)));
    }

    Container& container() const { return m_container; }

private:
    void keep(async::Subscription subscription);

    Container& m_container;
    std::shared_ptr<std::vector<async::Subscription>> m_subscriptions;
    QMetaObject::Connection m_ownerDestroyed;
};

}  // namespace state
