#pragma once

#include "app/core/models/owner_task.h"
#include "app/core/models/setup_task.h"
#include "platform/state/providers.h"

#include <QList>
#include <QString>

// The dashboard's two lists, worked out from the salon's live data whenever it changes. A source
// without a value yet, or that failed before its first one, counts as empty (no salon, an empty
// list, 0); one that failed later goes on counting with its last value. No error reaches them.

// The sum of the owner's unread counts over the listed conversations (the 50 latest).
extern const state::Provider<int> unreadMessagesCountProvider;
// Pending orders that are not paid by card, or already paid.
extern const state::Provider<int> pendingOrdersCountProvider;
// Orders for delivery that are confirmed, or pending and paid.
extern const state::Provider<int> ordersToDeliverCountProvider;
// The salon's pending review rewards, live; 0 without a salon.
extern const state::StreamProvider<int> pendingRewardsCountProvider;
// Stock items at or below their minimum quantity.
extern const state::Provider<int> lowStockCountProvider;

// A task for each count above 0, by priority; pending orders always before orders to deliver.
extern const state::Provider<QList<OwnerTask>> ownerTasksProvider;

// The features of the salon not set up yet and not dismissed, by order number; empty without a
// salon.
extern const state::Provider<QList<SetupTask>> setupTasksProvider;
