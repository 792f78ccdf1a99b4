#include "app/core/services/collapsed_cards.h"

#include "platform/prefs/preferences.h"

#include <exception>

namespace collapsed_cards {

bool isCollapsed(const QString& key) { return prefs::Preferences::instance().getBool(key).value_or(false); }

void remember(const QString& key, bool collapsed) {
    try {
        prefs::Preferences::instance().setBool(key, collapsed);
    } catch (const std::exception&) {
        // The card keeps its state on screen; it will not be remembered.
    }
}

}  // namespace collapsed_cards
