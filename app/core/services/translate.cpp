/*
 * Finds a text by trying the active language, then French, then the key itself, and passes the
 * result to a single left-to-right scan that fills in the placeholders. The overload for plain C
 * strings only converts its key and forwards.
 */
#include "app/core/services/translate.h"

#include "app/core/services/app_localizations.h"

#include <algorithm>

namespace i18n {

namespace {

// The French texts, loaded once: every key exists in French (a test checks the four files).
const AppLocalizations& french() {
    static const std::shared_ptr<const AppLocalizations> texts = AppLocalizationsDelegate::load(QStringLiteral("fr"));
    return *texts;
}

}  // namespace

QString fill(QString text, Placeholders placeholders) {
    if (placeholders.size() == 0) return text;
    // One pass, so that a value holding "{other}" is never replaced in turn.
    QString filled;
    filled.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        // Without a complete pair of braces no placeholder can follow, so the rest is copied as it
        // is after the loop.
        if (close < 0) break;
        const QStringView name = QStringView(text).sliced(open + 1, close - open - 1);
        const auto match = std::find_if(placeholders.begin(), placeholders.end(),
                                        [&](const auto& placeholder) { return placeholder.first == name; });
        filled += QStringView(text).sliced(from, open - from);
        if (match != placeholders.end()) {
            filled += match->second;
            from = close + 1;
        } else {
            // An unknown name gives up only its opening brace, so a placeholder nested after it is
            // still found: with n = 3, "{a {n}}" becomes "{a 3}".
            filled += u'{';
            from = open + 1;
        }
    }
    filled += QStringView(text).sliced(from);
    return filled;
}

QString tr(const QString& key, Placeholders placeholders) {
    std::optional<QString> text;
    if (const AppLocalizations* active = AppLocalizations::of()) text = active->tr(key);
    if (!text) text = french().tr(key);
    return fill(text.value_or(key), placeholders);
}

QString tr(const char* key, Placeholders placeholders) { return tr(QString::fromLatin1(key), placeholders); }

}  // namespace i18n
