#include "app/core/services/locale_service.h"

#include "app/core/services/supported_languages.h"
#include "platform/auth/auth.h"
#include "platform/firestore/firestore.h"
#include "platform/prefs/preferences.h"

#include <QLocale>

namespace {
const QString kLocaleKey = QStringLiteral("app_locale");
}

QCoro::Task<QString> LocaleService::getSavedLocale() {
    // A value outside the supported languages (an old build, a hand-edited file) is no choice.
    const std::optional<QString> saved = prefs::Preferences::instance().getString(kLocaleKey);
    if (saved && supported_languages::contains(*saved)) co_return *saved;
    co_return detectLocale();
}

QCoro::Task<> LocaleService::saveLocale(const QString& code) {
    prefs::Preferences::instance().setString(kLocaleKey, code);
    co_return;
}

QCoro::Task<> LocaleService::copyToUser(QString code) {
    const std::optional<auth::User> user = auth::Auth::instance().currentUser();
    if (!user) co_return;
    try {
        const firestore::Map change{{QStringLiteral("lang"), code}};
        QCoro::Task<> updating =
            firestore::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid).update(change);
        co_await std::move(updating);
    } catch (const std::exception&) {
        // No document, no rights, no network: the language stays a local preference.
    }
}

QString LocaleService::detectLocale() {
    return supported_languages::fromPreferredLocales(QLocale::system().uiLanguages());
}
