/*
 * Finds and drops a container's elements, and lets a Ref act only for the build it was made for.
 */
#include "platform/state/container.h"

#include "platform/async/post.h"

namespace state {

Container::~Container() {
    m_closing = true;
    // The map is emptied first, so clean-ups that reach back into the container cannot alter the
    // one being walked.
    auto elements = std::exchange(m_elements, {});
    for (auto& [id, e] : elements) e->dispose();
}

std::shared_ptr<detail::ElementBase> Container::find(const detail::Key& key) const {
    // Instances of one family share an id; the full key comparison tells their arguments apart.
    auto [first, last] = m_elements.equal_range(key.id);
    for (auto it = first; it != last; ++it)
        if (it->second->key() == key) return it->second;
    return nullptr;
}

void Container::remove(detail::ElementBase& element) {
    auto [first, last] = m_elements.equal_range(element.key().id);
    for (auto it = first; it != last; ++it) {
        if (it->second.get() != &element) continue;
        // This copy keeps the element alive past the erase, so dispose runs once the container has
        // forgotten it.
        const auto removed = it->second;
        m_elements.erase(it);
        removed->dispose();
        return;
    }
}

void Container::scheduleDisposeCheck(std::weak_ptr<detail::ElementBase> element) {
    if (m_closing) return;
    // Elements live only as long as their container, so a live element means a live container.
    async::post([this, element] {
        auto e = element.lock();
        if (e && !e->disposed() && e->listenerCount() == 0) remove(*e);
    });
}

std::shared_ptr<detail::ElementBase> Ref::owner() const {
    auto self = m_owner.lock();
    // Each teardown raises the generation, so a ref kept from an earlier build throws even while
    // its element lives on.
    if (!self || self->disposed() || self->generation() != m_generation)
        throw async::CloudError(QStringLiteral("cancelled"), QStringLiteral("the provider was rebuilt or dropped"));
    return self;
}

void Ref::onDispose(std::function<void()> fn) { owner()->addDisposer(std::move(fn)); }

}  // namespace state
