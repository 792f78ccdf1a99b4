/*
 * Turns a language's resource file into a key-to-text table and keeps one such table as the active
 * one. The delegate builds and fills a table, a caller hands it to setCurrent, and of() then gives
 * it to readers. load() must run before tr(), which finds nothing in an unfilled table.
 */
#include "app/core/services/app_localizations.h"

#include "app/core/services/supported_languages.h"

#include <QFile>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

std::shared_ptr<const AppLocalizations>& current() {
    static std::shared_ptr<const AppLocalizations> instance;
    return instance;
}

}  // namespace

AppLocalizations::AppLocalizations(QString languageCode) : m_languageCode(std::move(languageCode)) {}

void AppLocalizations::load() {
    // The files are compiled into the program (assets/lang/<code>.json as :/lang/<code>.json); the
    // path is built only from one of the four known codes, never from other input.
    if (!supported_languages::contains(m_languageCode))
        throw std::runtime_error("unsupported language: " + m_languageCode.toStdString());
    QFile file(QStringLiteral(":/lang/%1.json").arg(m_languageCode));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing translation file: " + file.fileName().toStdString());
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so meets the same error as a top-level array.
    const auto json = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!json.is_object())
        throw std::runtime_error("translation file is not a JSON object: " +
                                 file.fileName().toStdString());
    QHash<QString, QString> strings;
    for (const auto& [key, value] : json.items()) {
        // A value that is not text is kept in its JSON form, so 3 becomes "3".
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        strings.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    // Replaced only after the last entry is read: a throw above leaves the earlier texts in place.
    m_strings = std::move(strings);
}

std::optional<QString> AppLocalizations::tr(const QString& key) const {
    const auto it = m_strings.constFind(key);
    if (it == m_strings.constEnd()) return std::nullopt;
    return *it;
}

// The pointer owns nothing. It stays valid while some owner holds the table, which the next
// setCurrent may end, so it is not for keeping.
const AppLocalizations* AppLocalizations::of() { return current().get(); }

void AppLocalizations::setCurrent(std::shared_ptr<const AppLocalizations> localizations) {
    current() = std::move(localizations);
}

bool AppLocalizationsDelegate::isSupported(const QString& languageCode) {
    return supported_languages::contains(languageCode);
}

std::shared_ptr<const AppLocalizations> AppLocalizationsDelegate::load(const QString& languageCode) {
    auto localizations = std::make_shared<AppLocalizations>(languageCode);
    localizations->load();
    return localizations;
}
