/*
 * Turns a stored role into its translated label, with employee as the fallback.
 */
#include "app/ui/team/team_texts.h"

#include "app/core/models/team_member_model.h"
#include "app/core/services/translate.h"

namespace TeamTexts {

QString roleLabel(const QString& role) {
    return role == TeamRole::gerant ? i18n::tr("team_manager") : i18n::tr("team_employee");
}

}  // namespace TeamTexts
