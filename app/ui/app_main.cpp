#include "app/ui/app_main.h"

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/startup/app_startup.h"
#include "platform/channel/registry.h"

#include "platform/async/detach.h"
#include "platform/async/post.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

// A program whose start-up stopped has no window to show and nothing to do: rather than linger
// unseen (a second copy on the same data folder, for instance), it ends with a failure status
// as soon as its event loop runs.
QCoro::Task<> startOrQuit(QMainWindow* window) {
    QCoro::Task<bool> startUp = startApplication(window);
    const bool started = co_await std::move(startUp);
    if (!started) async::post([] { QCoreApplication::exit(1); });
}

}  // namespace

extern "C" void corvaneAppMain(QMainWindow* window, channel::Registry* registry) {
    channel::Registry::setInstance(registry);
    fonts::registerBundled();
    async::detach(startOrQuit(window), QStringLiteral("Start-up"));
}
