#include "platform/prefs/settings_preferences.h"

#include "platform/async/cloud_error.h"
#include "platform/prefs/variant_bool.h"

namespace prefs {

SettingsPreferences::SettingsPreferences()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                 QStringLiteral("CorvaneDesktop")) {}

SettingsPreferences::SettingsPreferences(const QString& filePath)
    : m_settings(filePath, QSettings::IniFormat) {}

std::optional<QString> SettingsPreferences::getString(const QString& key) const {
    const QVariant v = m_settings.value(key);
    if (!v.isValid() || !v.canConvert<QString>()) return std::nullopt;
    return v.toString();
}

void SettingsPreferences::setString(const QString& key, const QString& value) { store(key, value); }

std::optional<bool> SettingsPreferences::getBool(const QString& key) const {
    return detail::toBool(m_settings.value(key));
}

void SettingsPreferences::setBool(const QString& key, bool value) { store(key, value); }

void SettingsPreferences::remove(const QString& key) {
    m_settings.remove(key);
    m_settings.sync();
}

bool SettingsPreferences::contains(const QString& key) const { return m_settings.contains(key); }

void SettingsPreferences::store(const QString& key, const QVariant& value) {
    m_settings.setValue(key, value);
    // Write through now: a choice the user just made must survive a crash, and a file that
    // cannot be written has to be reported to the caller rather than lost silently.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw async::CloudError(QStringLiteral("unavailable"),
                                QStringLiteral("preferences could not be stored in %1")
                                    .arg(m_settings.fileName()));
}

}  // namespace prefs
