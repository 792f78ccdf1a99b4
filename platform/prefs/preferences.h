#pragma once

#include <QString>
#include <optional>

namespace prefs {

// Per-user key-value preferences (the saved language, collapsed dashboard cards). Setters store
// at once and throw async::CloudError "unavailable" when the value could not be stored, so a
// caller can tell the user that the choice will not survive a restart.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    // A stored value that is not a boolean reads as absent.
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;

    // The application's preferences (QSettings-backed) unless a test installed others.
    static Preferences& instance();
    static void setInstance(Preferences* preferences);  // nullptr restores the default
};

}  // namespace prefs
