#pragma once

#include "app/core/models/connect_account.h"
#include "platform/state/providers.h"

// The owner's salon's payment account and deposit settings, live from the salon document; an
// empty account without a salon. Dropped when no view watches it.
extern const state::StreamProvider<ConnectAccount> ownerConnectAccountProvider;
