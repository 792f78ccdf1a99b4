#pragma once

// The reactive state container: providers, their container, and the watcher that ties a view's
// watches to its lifetime.
#include "platform/state/async_value.h"
#include "platform/state/container.h"
#include "platform/state/providers.h"
#include "platform/state/state_notifier.h"
#include "platform/state/watcher.h"
