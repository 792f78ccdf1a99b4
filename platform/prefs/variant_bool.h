#pragma once

#include <QVariant>
#include <optional>

namespace prefs::detail {

// A stored boolean: a real bool, or the "true"/"false" text an INI file gives back after a
// restart. Anything else is not a boolean.
inline std::optional<bool> toBool(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("true")) return true;
        if (s == QLatin1String("false")) return false;
    }
    return std::nullopt;
}

}  // namespace prefs::detail
