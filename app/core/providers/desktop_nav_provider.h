#pragma once

#include "app/core/models/team_member_model.h"
#include "app/core/providers/shell_section.h"
#include "platform/state/providers.h"

#include <optional>

// The shared request for a section of the shell: any view writes a section number (0 to 14) and
// the shell, while it is shown, selects that section and sets the request back to none. Views
// write sectionNumber(ShellSection::...).
extern const state::StateProvider<std::optional<int>> desktopNavProvider;

// The team member working at the desk, shown in place of the owner's name. Nothing writes it yet:
// it stays none, and the owner's own name is shown.
extern const state::StateProvider<std::optional<TeamMemberModel>> activeTeamMemberProvider;
