#pragma once

#include "app/core/providers/salon_providers.h"
#include "platform/state/container.h"

// Reads a salon-based list again after its read failed, for a view's "Réessayer": the salon as
// well when the failure was the salon's own, which the list only passes on.
template <class P>
void readAgain(state::Container& container, const P& list) {
    if (container.read(ownerSalonProvider).hasError()) container.invalidate(ownerSalonProvider);
    container.invalidate(list);
}
