#pragma once

#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/state/providers.h"

#include <QList>
#include <optional>

// The signed-in owner's salon, live: none without a user or without a salon of that user. Every
// salon-based provider follows it and opens its query again whenever the salon changes; signing
// out gives none, and with it every salon-based value returns to empty without a query.
extern const state::StreamProvider<std::optional<SalonModel>> ownerSalonProvider;

// The salon's team members by name, live; empty without a salon.
extern const state::StreamProvider<QList<TeamMemberModel>> ownerTeamProvider;
