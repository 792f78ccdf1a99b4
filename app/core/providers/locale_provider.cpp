#include "app/core/providers/locale_provider.h"

#include "app/core/services/locale_service.h"
#include "platform/auth/auth.h"
#include "platform/firestore/firestore.h"
#include "platform/state/container.h"

namespace {

QCoro::Task<> writeLang(firestore::DocumentReference user, QString code) {
    try {
        const firestore::Map change{{QStringLiteral("lang"), code}};
        co_await user.update(change);
    } catch (const std::exception&) {
        // No document, no rights, no network: the language stays a local preference.
    }
}

}  // namespace

std::shared_ptr<LocaleNotifier> LocaleNotifier::create() {
    std::shared_ptr<LocaleNotifier> notifier(new LocaleNotifier());
    init(notifier);
    return notifier;
}

QCoro::Task<> LocaleNotifier::init(std::weak_ptr<LocaleNotifier> self) {
    QString saved;
    try {
        saved = co_await LocaleService::getSavedLocale();
    } catch (const std::exception&) {
        co_return;  // stays English; nothing is copied
    }
    const auto notifier = self.lock();
    if (!notifier) co_return;
    notifier->setState(saved);
    syncLangToFirestore(saved);
}

QCoro::Task<> LocaleNotifier::setLocale(QString language) {
    setState(language);
    co_await LocaleService::saveLocale(language);
    syncLangToFirestore(language);
}

void LocaleNotifier::syncLangToFirestore(const QString& code) {
    const std::optional<auth::User> user = auth::Auth::instance().currentUser();
    if (!user) return;
    writeLang(firestore::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid), code);
}

const state::StateNotifierProvider<LocaleNotifier, QString> localeProvider(
    [](state::Ref&) { return LocaleNotifier::create(); });
