#include "app/ui/app_main.h"

#include "app/ui/theme/bundled_fonts.h"
#include "app/ui/startup/app_startup.h"
#include "platform/channel/registry.h"

#include "platform/async/detach.h"
#include "platform/async/post.h"

#include <QCoreApplication>
#include <QMainWindow>

namespace {

// A program whose start-up stopped shows why in its window, until the user closes it. Without a
// window to show it in, it has nothing to do: rather than linger unseen, it ends with a failure
// status as soon as its event loop runs.
QCoro::Task<> startOrQuit(QMainWindow* window) {
    QCoro::Task<StartupOutcome> startUp = startApplication(window);
    const StartupOutcome outcome = co_await std::move(startUp);
    if (outcome == StartupOutcome::stopped) async::post([] { QCoreApplication::exit(1); });
}

}  // namespace

extern "C" void corvaneAppMain(QMainWindow* window, channel::Registry* registry) {
    channel::Registry::setInstance(registry);
    fonts::registerBundled();
    async::detach(startOrQuit(window), QStringLiteral("Start-up"));
}
