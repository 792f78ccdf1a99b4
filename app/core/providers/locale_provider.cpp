/*
 * Keeps the interface language as a notifier's state. Creation starts a detached read of the
 * stored language, and setLocale changes it on request. A successful read and a successful save
 * both end by copying the language to the user document in the background.
 */
#include "app/core/providers/locale_provider.h"

#include "app/core/services/locale_service.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

std::shared_ptr<LocaleNotifier> LocaleNotifier::create() {
    std::shared_ptr<LocaleNotifier> notifier(new LocaleNotifier());
    async::detach(init(notifier), QStringLiteral("Reading the saved language"));
    return notifier;
}

QCoro::Task<> LocaleNotifier::init(std::weak_ptr<LocaleNotifier> self) {
    QString saved;
    try {
        QCoro::Task<QString> reading = LocaleService::getSavedLocale();
        saved = co_await std::move(reading);
    } catch (const std::exception&) {
        co_return;  // stays English; nothing is copied
    }
    // Only a weak reference is held during the read, so a notifier dropped meanwhile is not kept
    // alive, and its result is neither shown nor copied.
    const auto notifier = self.lock();
    if (!notifier) co_return;
    notifier->setState(saved);
    syncLangToFirestore(saved);
}

QCoro::Task<> LocaleNotifier::setLocale(QString language) {
    setState(language);
    QCoro::Task<> saving = LocaleService::saveLocale(language);
    co_await std::move(saving);
    syncLangToFirestore(language);
}

void LocaleNotifier::syncLangToFirestore(const QString& code) {
    async::detach(LocaleService::copyToUser(code), QStringLiteral("Copying the language to the user document"));
}

const state::StateNotifierProvider<LocaleNotifier, QString> localeProvider(
    [](state::Ref&) { return LocaleNotifier::create(); });
