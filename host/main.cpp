// corvane_desktop: the program that the desktop starts. It creates the application and its main
// window, hands the window and the channel registry to the application code in App, and runs the
// event loop until the last window closes.
#include "host/app_delegate.h"
#include "host/app_loader.h"
#include "host/main_window.h"
#include "platform/async/detach.h"
#include "platform/auth/auth.h"
#include "platform/channel/registry.h"
#include "platform/cloudapp/cloud_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

namespace {

// Keeps the identity client's session in the application's own namespace of the credential
// store. Any failure is ignored: the client then stays where it was.
QCoro::Task<> useOwnCredentialNamespace() {
    try {
        QCoro::Task<> choosing = auth::Auth::instance().useUserAccessGroup(std::nullopt);
        co_await std::move(choosing);
    } catch (...) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // These names place the per-user preferences under ~/.config/Corvane, beside the settings
    // file of the cloud options; the embedded services keep their data in ~/.local/share/Corvane.
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationDomain(QStringLiteral("quorlin.com"));
    QApplication::setApplicationName(QStringLiteral("corvane-desktop"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane Desktop"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QApplication::setQuitOnLastWindowClosed(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfterStart(QStringLiteral("quit-after-start"),
                                            QStringLiteral("Quit as soon as the main window has been shown."));
    parser.addOption(quitAfterStart);
    parser.process(app);

    // The host answers no channel of its own: in particular nothing is registered on the
    // application's set-up channel, so its calls end as "unimplemented".
    channel::Registry registry;
    MainWindow window;

    if (parser.isSet(quitAfterStart))
        QObject::connect(&window, &MainWindow::firstShown, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    AppLoader loader(QCoreApplication::applicationDirPath());
    std::optional<AppDelegate> delegate;
    if (loader.load()) {
        loader.entryPoint()(&window, &registry);
        // The application code creates the default cloud app during its start-up.
        delegate.emplace(&cloudapp::CloudApp::defaultAppExists, [] {
            async::detach(useOwnCredentialNamespace(), QStringLiteral("Choosing the credential namespace"));
        });
        delegate->applicationDidFinishLaunching();
    } else {
        // Started from a desktop icon, a program that only writes to stderr seems not to start
        // at all: the window says why. Without the application there are no translations, so
        // the texts are in the application's first language.
        std::fprintf(stderr, "corvane_desktop: %s\n", qPrintable(loader.errorString()));
        window.showStartupFailure(QStringLiteral("Corvane Desktop ne peut pas démarrer"), loader.errorString(),
                                  QStringLiteral("Une partie du programme manque ou est abîmée. Réinstallez "
                                                 "Corvane Desktop, puis relancez-le."),
                                  QStringLiteral("Quitter"));
    }
    const int status = app.exec();
    return window.startupFailed() ? 1 : status;
}
