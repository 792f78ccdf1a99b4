#include "platform/state/watcher.h"

namespace state {

Watcher::Watcher(Container& container, QObject* owner)
    : m_container(container), m_subscriptions(std::make_shared<std::vector<async::Subscription>>()) {
    if (owner) {
        m_ownerDestroyed = QObject::connect(owner, &QObject::destroyed, [subscriptions = m_subscriptions] {
            // Cancelling may drop providers whose clean-up reaches the container; end each once.
            auto ending = std::exchange(*subscriptions, {});
        });
    }
}

Watcher::~Watcher() {
    QObject::disconnect(m_ownerDestroyed);
    auto ending = std::exchange(*m_subscriptions, {});
}

void Watcher::keep(async::Subscription subscription) { m_subscriptions->push_back(std::move(subscription)); }

}  // namespace state
