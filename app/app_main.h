#pragma once

#include <QtGlobal>

#if defined(CORVANE_APP_BUILD)
#define CORVANE_APP_EXPORT Q_DECL_EXPORT
#else
#define CORVANE_APP_EXPORT Q_DECL_IMPORT
#endif

class QMainWindow;

// The entry point of the application code, resolved by the host after it loaded App. The host
// owns the application object and the main window; the application prepares the window (size,
// title, content) and starts its own start-up sequence.
extern "C" CORVANE_APP_EXPORT void corvaneAppMain(QMainWindow* window);
