#pragma once

#include "platform/state/providers.h"

// Whether the owner's salon can take online payments (its payment account's `chargesEnabled`),
// live from the salon document; false without a salon. Dropped when no view watches it.
extern const state::StreamProvider<bool> ownerChargesEnabledProvider;
