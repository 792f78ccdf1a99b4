#pragma once

#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "platform/state/container.h"

// The body of a salon-based live list: query(db, salon) with the followed salon, or one empty
// list, without a query, while there is no salon. A salon that failed before any value fails
// the list with its error.
template <class T, class Query>
async::Stream<T> salonStream(state::Ref& ref, Query query) {
    const std::optional<SalonModel> salon = ref.follow(ownerSalonProvider);
    if (!salon) return async::Stream<T>::just(T{});
    return query(*ref.read(databaseServiceProvider), *salon);
}
