#pragma once

#include "app/core/services/database_service.h"
#include "app/core/services/message_service.h"
#include "platform/state/providers.h"

#include <memory>

// The service objects that the providers share: each is created on first use and kept for the
// life of the container, over the clients installed at that moment.
extern const state::Provider<std::shared_ptr<const DatabaseService>> databaseServiceProvider;
extern const state::Provider<std::shared_ptr<const MessageService>> messageServiceProvider;
