#pragma once

#include "platform/prefs/preferences.h"

#include <QVariant>
#include <map>

namespace prefs {

// Preferences that live only as long as the object (tests). failWrites() makes every setter
// fail as a full disk would.
class MemoryPreferences final : public Preferences {
public:
    std::optional<QString> getString(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    std::optional<bool> getBool(const QString& key) const override;
    void setBool(const QString& key, bool value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;

    void failWrites(bool fail) { m_failWrites = fail; }

private:
    void store(const QString& key, QVariant value);
    std::map<QString, QVariant> m_values;
    bool m_failWrites = false;
};

}  // namespace prefs
