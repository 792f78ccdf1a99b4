#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

// The one way a view gets a visible text: i18n::tr("dashboard_n_upcoming", {{"n", "3"}}).
// The key's text in the active language, else in French (read from the French translation file,
// so no French text is repeated in code), else the key itself; then every "{name}" placeholder is
// replaced by its value, in plain text. Not a member of any class on purpose: inside a QObject an
// unqualified tr() is QObject::tr, which would show the key.
namespace i18n {

using Placeholders = std::initializer_list<std::pair<QString, QString>>;

QString tr(const char* key, Placeholders placeholders = {});
QString tr(const QString& key, Placeholders placeholders = {});

// Marks a key that a table holds for a later tr() (a section's title, a status's label), so that
// the tests' key check finds it: every key named in tr("...") or key("...") must exist, with the
// same placeholders, in the four language files.
constexpr const char* key(const char* name) { return name; }

// Replaces each "{name}" of text by its value.
QString fill(QString text, Placeholders placeholders);

}  // namespace i18n
