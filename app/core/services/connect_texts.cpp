#include "app/core/services/connect_texts.h"

#include "app/core/services/translate.h"

#include <optional>

namespace {

// The text of prefix + code (dots made underscores), or none. A key with no text in the active
// language nor in French comes back as the key itself, which counts as none.
std::optional<QString> lookUp(const char* prefix, const QString& code) {
    const QString key = QString::fromLatin1(prefix) + QString(code).replace(u'.', u'_');
    const QString text = i18n::tr(key);
    if (text == key) return std::nullopt;
    return text;
}

}  // namespace

namespace ConnectTexts {

QString disabledReason(const QString& code) {
    return lookUp("stripe_connect.disabled_reason.", code)
        .value_or(i18n::tr("stripe_connect.disabled_reason_other", {{"code", code}}));
}

QString requirement(const QString& code) { return lookUp("stripe_connect.requirement.", code).value_or(code); }

}  // namespace ConnectTexts
