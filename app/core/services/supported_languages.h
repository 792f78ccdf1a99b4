#pragma once

#include <QString>
#include <QStringList>

// The interface languages that have a translation file. Anything else is never used as a
// language: not read from the preferences, not turned into a resource path.
namespace supported_languages {

inline const QStringList& codes() {
    static const QStringList all{QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("ar"),
                                 QStringLiteral("es")};
    return all;
}

inline bool contains(const QString& code) { return codes().contains(code); }

// The language of the first preferred locale ("fr-CA", "ar_MA", "es") when it is supported,
// otherwise English.
inline QString fromPreferredLocales(const QStringList& preferred) {
    if (!preferred.isEmpty()) {
        const QString language = preferred.first().section(QLatin1Char('-'), 0, 0)
                                     .section(QLatin1Char('_'), 0, 0)
                                     .toLower();
        if (contains(language)) return language;
    }
    return QStringLiteral("en");
}

}  // namespace supported_languages
