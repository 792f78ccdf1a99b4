#pragma once

#include <QtGlobal>

#if defined(CORVANE_APP_BUILD)
#define CORVANE_APP_EXPORT Q_DECL_EXPORT
#else
#define CORVANE_APP_EXPORT Q_DECL_IMPORT
#endif

class QMainWindow;
namespace channel {
class Registry;
}

// The entry point of the application code, resolved by the host after it loaded App. The host
// owns the application object, the main window and the channel registry, which the
// application's channels use from now on; the application prepares the window (size, title,
// content) and starts its own start-up sequence.
extern "C" CORVANE_APP_EXPORT void corvaneAppMain(QMainWindow* window, channel::Registry* registry);
