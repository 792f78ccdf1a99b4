#include "app/ui/startup/app_startup.h"

#include "app/ui/startup/corvane_desktop_app.h"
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

}  // namespace

QCoro::Task<bool> startApplication(QMainWindow* window) {
    QPointer<QMainWindow> self(window);
    // Qt carries the date data of every locale and reads the system's time-zone database on
    // demand: there is nothing to load before the first date is formatted.
    try {
        const cloudapp::CloudOptions options = cloudapp::CloudOptions::load();
        cloudapp::CloudApp::initializeApp(options);
        startBackendServices(options);
    } catch (const std::exception& e) {
        qCritical().noquote() << QStringLiteral("❌ Start-up: the cloud app could not start (%1)")
                                     .arg(QString::fromUtf8(e.what()));
        co_return false;
    }
    QCoro::Task<> activation = activateAppCheck();
    co_await std::move(activation);
    if (!self) co_return false;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyTheme(*app);
    prepareWindow(window);
    window->setCentralWidget(new CorvaneDesktopApp(applicationContainer()));
    co_return true;
}
