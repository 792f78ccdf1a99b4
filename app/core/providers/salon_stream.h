#pragma once

#include "app/core/providers/follow_loaded.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "platform/state/container.h"

// The body of a salon-based live list: query(db, salon) with the followed salon, or one empty
// list, without a query, when there is no salon. While the salon's first value is still to come
// the list loads with it, holding no value that a failure of its first read could leave in view.
// A salon that failed before any value fails the list with its error.
template <class T, class Query>
async::Stream<T> salonStream(state::Ref& ref, Query query) {
    const std::optional<std::optional<SalonModel>> salon = followLoaded(ref, ownerSalonProvider);
    if (!salon) return async::Stream<T>::empty();
    if (!*salon) return async::Stream<T>::just(T{});
    return query(*ref.read(databaseServiceProvider), **salon);
}
