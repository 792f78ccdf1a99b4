/*
 * Keeps contacts in two arrays of hash shards, one by appointment id and one by client id.
 * remember() works in two passes: the first notes the shards of each item, the second inserts,
 * each shard being filled by a single thread. No lock is taken, so remember() and clear() must not
 * overlap with each other or with a lookup.
 */
#include "app/core/services/contact_cache.h"

#include "platform/async/slices.h"

namespace {

// Batches of this many contacts or more are remembered on several threads.
constexpr size_t kSlice = 2048;

}  // namespace

ContactCache& ContactCache::instance() {
    static ContactCache cache;
    return cache;
}

AppointmentContactPtr ContactCache::find(const Shards& shards, const QString& key) {
    const auto& shard = shards[shardOf(key)];
    const auto it = shard.constFind(key);
    return it == shard.constEnd() ? nullptr : *it;
}

AppointmentContactPtr ContactCache::ofAppointment(const QString& appointmentId) const { return find(m_byAppointment, appointmentId); }

AppointmentContactPtr ContactCache::ofClient(const QString& clientId) const { return find(m_byClient, clientId); }

void ContactCache::remember(std::vector<Read>&& read) {
    // kNone is 16, one past the last shard (0 to 15), so the range tests of the second pass never
    // accept it.
    constexpr auto kNone = uint8_t(kShards);
    std::vector<std::pair<uint8_t, uint8_t>> shards(read.size(), {kNone, kNone});
    // Each slice writes only its own elements of the vector, so the threads share nothing they
    // change. The shards are worked out here because the keys are moved away later.
    async::runInSlices(read.size(), kSlice, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (!read[i].contact) continue;
            shards[i] = {uint8_t(shardOf(read[i].appointmentId)), read[i].clientId.isNull() ? kNone : uint8_t(shardOf(read[i].clientId))};
        }
    });
    // Each shard is filled by one thread, in the order read.
    const bool many = read.size() >= kSlice;
    // A small batch uses a slice of all 16 shards; a large one uses one shard per slice.
    async::runInSlices(kShards, many ? 1 : kShards, [&](size_t first, size_t last) {
        for (size_t s = first; many && s < last; ++s) {
            // Assumes an even spread: 4096 items reserve 256 more places in each shard.
            m_byAppointment[s].reserve(m_byAppointment[s].size() + qsizetype(read.size() / kShards));
        }
        // Every slice walks the whole batch and picks out the items of its own shards. The contact
        // is copied, not moved, as both maps may take it, possibly on different threads.
        for (size_t i = 0; i < read.size(); ++i) {
            const auto [own, client] = shards[i];
            // Each key is taken by the one thread that fills its shard.
            if (own >= first && own < last) m_byAppointment[own].insert(std::move(read[i].appointmentId), read[i].contact);
            if (client >= first && client < last) m_byClient[client].insert(std::move(read[i].clientId), read[i].contact);
        }
    });
}

void ContactCache::clear() {
    for (auto& shard : m_byAppointment) shard.clear();
    for (auto& shard : m_byClient) shard.clear();
}
