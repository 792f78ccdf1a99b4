#include "app/app_main.h"

#include "app/bundled_fonts.h"
#include "platform/channel/registry.h"

#include <QMainWindow>

extern "C" void corvaneAppMain(QMainWindow* window, channel::Registry* registry) {
    channel::Registry::setInstance(registry);
    fonts::registerBundled();
    window->setWindowTitle(QStringLiteral("Corvane Desktop"));
    window->resize(1280, 800);
    window->setMinimumSize(1024, 700);
    window->show();
}
