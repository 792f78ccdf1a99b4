/*
 * Holds two optional values that views share, both starting as none.
 */
#include "app/core/providers/desktop_nav_provider.h"

const state::StateProvider<std::optional<int>> desktopNavProvider{std::optional<int>{}};

const state::StateProvider<std::optional<TeamMemberModel>> activeTeamMemberProvider{
    std::optional<TeamMemberModel>{}};
