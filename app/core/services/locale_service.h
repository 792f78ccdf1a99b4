#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// The saved interface language: the preference "app_locale", or the platform's language the
// first time.
class LocaleService {
public:
    // The saved language; when none of the supported ones is saved, the detected one.
    static QCoro::Task<QString> getSavedLocale();
    // Throws async::CloudError when the preference could not be stored.
    static QCoro::Task<> saveLocale(const QString& code);
    // Copies the language to the signed-in user's document as `lang` (an update: the document
    // must exist). Nobody reads it here; without a user, or when the write fails, nothing
    // happens and nothing is said.
    static QCoro::Task<> copyToUser(QString code);

private:
    static QString detectLocale();
};
