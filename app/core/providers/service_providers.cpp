/*
 * Hands out each service as a shared pointer to const, so readers share one object and call only
 * its const methods.
 */
#include "app/core/providers/service_providers.h"

const state::Provider<std::shared_ptr<const DatabaseService>> databaseServiceProvider(
    [](state::Ref&) { return std::make_shared<const DatabaseService>(); });

const state::Provider<std::shared_ptr<const MessageService>> messageServiceProvider(
    [](state::Ref&) { return std::make_shared<const MessageService>(); });
