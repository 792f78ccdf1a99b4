/*
 * Turns a start-up error into four display texts and hands them to a window by method name, so
 * this code needs nothing of the window's class beyond QMainWindow.
 */
#include "app/ui/startup/startup_failure.h"

#include "app/core/services/translate.h"

#include <QMainWindow>

StartupFailureTexts startupFailureTexts(const async::CloudError& failure) {
    const QString code = failure.code();
    // Any code the chain below does not list keeps this general advice.
    const char* advice = "startup_failed_advice_other";
    if (code == QLatin1String("invalid-argument")) advice = "startup_failed_advice_settings";
    else if (code == QLatin1String("unavailable")) advice = "startup_failed_advice_unavailable";
    else if (code == QLatin1String("data-loss")) advice = "startup_failed_advice_damaged";
    else if (code == QLatin1String("permission-denied")) advice = "startup_failed_advice_permission";
    else if (code == QLatin1String("resource-exhausted")) advice = "startup_failed_advice_disk_full";
    return {i18n::tr("startup_failed_title"), failure.message(), i18n::tr(advice), i18n::tr("startup_failed_quit")};
}

bool showStartupFailure(QMainWindow* window, const StartupFailureTexts& texts) {
    // A null window gives false before any call. invokeMethod finds the method at run time by its
    // name and its four QString arguments, so changing either side alone still compiles.
    return window && QMetaObject::invokeMethod(window, "showStartupFailure", Q_ARG(QString, texts.heading),
                                               Q_ARG(QString, texts.reason), Q_ARG(QString, texts.advice),
                                               Q_ARG(QString, texts.quit));
}
