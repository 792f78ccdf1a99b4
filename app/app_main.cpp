/*
 * Hands the host's registry to the channels first, then registers the bundled fonts and starts the
 * application in the given window.
 */
#include "app/app_main.h"

#include "app/bundled_fonts.h"
#include "app/screens/app_startup.h"
#include "platform/channel/registry.h"

#include <QMainWindow>

extern "C" void corvaneAppMain(QMainWindow* window, channel::Registry* registry) {
    channel::Registry::setInstance(registry);
    fonts::registerBundled();
    startApplication(window);
}
