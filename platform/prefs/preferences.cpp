/*
 * Hands out the installed object, which is not owned here, or else a SettingsPreferences built
 * when first needed.
 */
#include "platform/prefs/preferences.h"

#include "platform/prefs/settings_preferences.h"

namespace prefs {

namespace {
Preferences* installed = nullptr;
}

Preferences& Preferences::instance() {
    if (installed) return *installed;
    static SettingsPreferences user;
    return user;
}

void Preferences::setInstance(Preferences* preferences) { installed = preferences; }

}  // namespace prefs
