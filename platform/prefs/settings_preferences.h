#pragma once

#include "platform/prefs/preferences.h"

#include <QSettings>

namespace prefs {

// Preferences kept in an INI file of the user's configuration folder, through QSettings.
class SettingsPreferences final : public Preferences {
public:
    // The user's own preferences file of this application.
    SettingsPreferences();
    // A given file (tests, or a separate profile).
    explicit SettingsPreferences(const QString& filePath);

    std::optional<QString> getString(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    std::optional<bool> getBool(const QString& key) const override;
    void setBool(const QString& key, bool value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;

private:
    void store(const QString& key, const QVariant& value);
    QSettings m_settings;
};

}  // namespace prefs
