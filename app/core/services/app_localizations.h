#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// The translated texts of one interface language, read from its translation file among the
// program's resources. Views ask i18n::tr (translate.h), which falls back on the French file.
class AppLocalizations {
public:
    explicit AppLocalizations(QString languageCode);

    const QString& languageCode() const { return m_languageCode; }

    // Fills the texts from the language's file. Throws std::runtime_error when the language is
    // not supported or its file is missing or not one JSON object.
    void load();

    std::optional<QString> tr(const QString& key) const;

    // The texts of the active language, or nullptr before one was loaded.
    static const AppLocalizations* of();
    static void setCurrent(std::shared_ptr<const AppLocalizations> localizations);

private:
    QString m_languageCode;
    QHash<QString, QString> m_strings;
};

// Loads the texts of a language on demand; the root view asks it for each newly active language.
class AppLocalizationsDelegate {
public:
    static bool isSupported(const QString& languageCode);
    static std::shared_ptr<const AppLocalizations> load(const QString& languageCode);
};
