#include "platform/state/element.h"

#include "platform/state/container.h"

namespace state::detail {

ElementBase::~ElementBase() = default;

void ElementBase::rebuild() {
    if (m_disposed) return;
    if (m_building) {
        m_dirty = true;
        return;
    }
    const auto keepAlive = shared_from_this();
    m_building = true;
    try {
        do {
            m_dirty = false;
            teardown();
            m_ref = std::make_shared<Ref>(m_container, weak_from_this(), m_generation);
            build(*m_ref);
        } while (m_dirty && !m_disposed);
    } catch (...) {
        m_building = false;
        throw;
    }
    m_building = false;
}

void ElementBase::dispose() {
    if (m_disposed) return;
    m_disposed = true;
    teardown();
}

void ElementBase::teardown() {
    ++m_generation;  // from here on the ending build's ref and results are stale
    cancelBuild();
    // Clean-ups may touch the container; take them out first so none runs twice.
    auto disposers = std::exchange(m_disposers, {});
    for (auto& fn : disposers) fn();
    // Letting go of what this build watched may leave auto-dispose providers unwatched.
    auto dependencies = std::exchange(m_dependencies, {});
    dependencies.clear();
    m_ref.reset();
}

void ElementBase::addDependency(async::Subscription subscription) {
    m_dependencies.push_back(std::move(subscription));
}

void ElementBase::addDisposer(std::function<void()> fn) { m_disposers.push_back(std::move(fn)); }

void ElementBase::listenerRemoved() {
    if (--m_listenerCount == 0 && m_autoDispose && !m_disposed)
        m_container.scheduleDisposeCheck(weak_from_this());
}

}  // namespace state::detail
