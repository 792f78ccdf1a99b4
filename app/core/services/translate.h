#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

// The one way a view gets a visible text: i18n::tr("appointments_count", {{"count", "3"}}).
// The key's text in the active language, else in French (read from the French translation file,
// so no French text is repeated in code), else the key itself; then every "{name}" placeholder is
// replaced by its value, in plain text. Not a member of any class on purpose: inside a QObject an
// unqualified tr() is QObject::tr, which would show the key.
namespace i18n {

using Placeholders = std::initializer_list<std::pair<QString, QString>>;

QString tr(const char* key, Placeholders placeholders = {});
QString tr(const QString& key, Placeholders placeholders = {});

// Replaces each "{name}" of text by its value.
QString fill(QString text, Placeholders placeholders);

}  // namespace i18n
