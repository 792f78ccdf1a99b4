/*
 * Keeps preferences in a map of QVariant; both setters go through store, where the simulated
 * failure is raised, while reads and remove ignore it.
 */
#include "platform/prefs/memory_preferences.h"

#include "platform/async/cloud_error.h"
#include "platform/prefs/variant_bool.h"

namespace prefs {

std::optional<QString> MemoryPreferences::getString(const QString& key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second.toString();
}

void MemoryPreferences::setString(const QString& key, const QString& value) { store(key, value); }

std::optional<bool> MemoryPreferences::getBool(const QString& key) const {
    auto it = m_values.find(key);
    // A missing key and a value toBool rejects both read as nullopt, but the text "true" saved by
    // setString reads as true.
    return it == m_values.end() ? std::nullopt : detail::toBool(it->second);
}

void MemoryPreferences::setBool(const QString& key, bool value) { store(key, value); }

void MemoryPreferences::remove(const QString& key) { m_values.erase(key); }

bool MemoryPreferences::contains(const QString& key) const { return m_values.count(key) > 0; }

void MemoryPreferences::store(const QString& key, QVariant value) {
    // Thrown before the map is touched, so a failed write leaves the earlier value.
    if (m_failWrites)
        throw async::CloudError(QStringLiteral("unavailable"), QStringLiteral("preferences could not be stored"));
    m_values[key] = std::move(value);
}

}  // namespace prefs
