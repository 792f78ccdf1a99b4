#pragma once

#include "platform/state/providers.h"
#include "platform/state/state_notifier.h"

#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

// The active interface language ("fr", "en", "ar" or "es"). English until the saved or
// detected language has been read, then that one; afterwards it changes only through setLocale.
class LocaleNotifier : public state::StateNotifier<QString> {
public:
    // A notifier that starts reading the saved language at once.
    static std::shared_ptr<LocaleNotifier> create();

    // Shows the language at once, then stores it (a failure to store reaches the caller and
    // skips the copy to the user document), then copies it to the signed-in user's document.
    QCoro::Task<> setLocale(QString language);

private:
    LocaleNotifier() : StateNotifier(QStringLiteral("en")) {}
    static QCoro::Task<> init(std::weak_ptr<LocaleNotifier> self);
    // Writes `lang` into the signed-in user's document, without waiting; failures are ignored.
    static void syncLangToFirestore(const QString& code);
};

extern const state::StateNotifierProvider<LocaleNotifier, QString> localeProvider;
