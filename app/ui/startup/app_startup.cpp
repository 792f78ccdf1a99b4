#include "app/ui/startup/app_startup.h"

#include "app/core/services/app_localizations.h"
#include "app/core/services/locale_service.h"
#include "app/ui/kit/wheel_guard.h"
#include "app/ui/startup/corvane_desktop_app.h"
#include "app/ui/startup/startup_failure.h"
#include "app/core/services/backend_services.h"
#include "app/core/services/translate.h"
#include "app/ui/theme/app_logo.h"
#include "app/ui/theme/app_theme.h"
#include "platform/appcheck/app_check.h"
#include "platform/async/cloud_error.h"
#include "platform/async/post.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/state/container.h"

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

namespace {

// Owned by the application object, so the container outlives the window and every view that
// watches through it.
struct ContainerOwner : QObject {
    using QObject::QObject;
    state::Container container;
};

state::Container& applicationContainer() {
    static auto* owner = new ContainerOwner(QCoreApplication::instance());
    return owner->container;
}

QCoro::Task<> activateAppCheck() {
    try {
        QCoro::Task<> activation =
            appcheck::AppCheck::instance().activate(appcheck::AppleProvider::AppAttestWithDeviceCheckFallback);
        co_await std::move(activation);
    } catch (...) {
        // No attestation: the application runs without it, and says nothing.
    }
}

// Size, minimum size, centring and title now; showing and focusing once the event loop runs,
// so the root view starts building meanwhile.
void prepareWindow(QMainWindow* window) {
    window->setWindowTitle(i18n::tr("app_window_title"));
    window->setWindowIcon(appLogoIcon());
    QApplication::setWindowIcon(appLogoIcon());
    window->resize(1280, 800);
    window->setMinimumSize(1024, 700);
    if (const QScreen* screen = window->screen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    QPointer<QMainWindow> shown(window);
    async::post([shown] {
        if (!shown) return;
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
}

// The saved language's texts and direction, before the root view exists to apply them; French
// when they cannot be read.
QCoro::Task<> useSavedLanguage() {
    try {
        QCoro::Task<QString> saved = LocaleService::getSavedLocale();
        const QString code = co_await std::move(saved);
        AppLocalizations::setCurrent(AppLocalizationsDelegate::load(code));
        QApplication::setLayoutDirection(code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
    } catch (const std::exception&) {
    }
}

}  // namespace

QCoro::Task<StartupOutcome> startApplication(QMainWindow* window) {
    QPointer<QMainWindow> self(window);
    // Qt carries the date data of every locale and reads the system's time-zone database on
    // demand: there is nothing to load before the first date is formatted.
    std::optional<async::CloudError> failure;
    try {
        const cloudapp::CloudOptions options = cloudapp::CloudOptions::load();
        cloudapp::CloudApp::initializeApp(options);
        startBackendServices(options);
    } catch (const std::exception& e) {
        qCritical().noquote() << QStringLiteral("❌ Start-up: the cloud app could not start (%1)")
                                     .arg(QString::fromUtf8(e.what()));
        failure = async::asCloudError(e);
    }
    if (failure) {
        // Started from a desktop icon, a program that only writes a console line seems not to
        // start at all.
        QCoro::Task<> language = useSavedLanguage();
        co_await std::move(language);
        const bool shown = self && showStartupFailure(self, startupFailureTexts(*failure));
        co_return shown ? StartupOutcome::failureShown : StartupOutcome::stopped;
    }
    QCoro::Task<> activation = activateAppCheck();
    co_await std::move(activation);
    if (!self) co_return StartupOutcome::stopped;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        applyTheme(*app);
        installWheelGuard(*app);
    }
    prepareWindow(window);
    window->setCentralWidget(new CorvaneDesktopApp(applicationContainer()));
    co_return StartupOutcome::started;
}
