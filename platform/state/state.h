#pragma once

// The reactive state container: providers, their container, and the watcher that ties a view's
// watches to its lifetime.
//
//   inline const auto filterProvider = state::StateProvider<int>(1);
//   inline const auto itemsProvider = state::StreamProvider<QList<Item>>([](state::Ref& ref) {
//       const auto user = ref.follow(userProvider);      // follow rules, may throw its error
//       if (!user) return async::Stream<QList<Item>>::just({});
//       return service.items(user->id, ref.watch(filterProvider));
//   });
//   inline const auto itemProvider = state::FutureProvider<Item>::family<QString>(
//       [](state::Ref& ref, const QString& id) -> QCoro::Task<Item> { co_return co_await ...; })
//       .autoDispose();
//
//   container.set(filterProvider, 2);                   // state cells
//   AsyncValue<QList<Item>> items = container.read(itemsProvider);
//   watcher.watch(itemsProvider, [this](const AsyncValue<QList<Item>>& v) { show(v.valueOr({})); });
#include "platform/state/async_value.h"
#include "platform/state/container.h"
#include "platform/state/providers.h"
#include "platform/state/state_notifier.h"
#include "platform/state/watcher.h"
