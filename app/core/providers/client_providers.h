#pragma once

#include "app/core/models/client_summary_model.h"
#include "app/core/models/periods.h"
#include "platform/state/providers.h"

#include <QDateTime>
#include <QList>
#include <optional>

// The clients screen's period; last6Months at first.
extern const state::StateProvider<ClientsPeriod> clientsPeriodProvider;

// The summaries of the salon's clients whose last visit falls in the period, latest visit first,
// live; empty without a salon. The bound is computed when the query opens and does not move
// while it stays open, even across midnight.
extern const state::StreamProvider<QList<ClientSummaryModel>> ownerClientSummariesProvider;

// The earliest last visit of the period, from deviceNow (the device's local date-time): local
// midnight of the first of the month six months back, or of this month a year back; none for all.
std::optional<QDateTime> clientsPeriodSince(ClientsPeriod period, const QDateTime& deviceNow);
