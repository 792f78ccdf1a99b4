/*
 * Takes a single reading of the member and user providers and returns plain text, which does not
 * follow later changes.
 */
#include "app/core/providers/owner_display_name.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/services/translate.h"
#include "platform/state/container.h"

QString ownerDisplayName(state::Container& container) {
    if (const std::optional<TeamMemberModel> member = container.read(activeTeamMemberProvider)) return member->name();
    // valueOr turns a record without a value into none, which then falls through to the translated
    // word.
    if (const std::optional<UserModel> user = container.read(userModelProvider).valueOr(std::nullopt))
        return user->fullName();
    return i18n::tr("owner");
}
