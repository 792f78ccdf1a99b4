#pragma once

#include <qcoro/qcorotask.h>

class QMainWindow;

// The application's start-up, in this order: the cloud app with the options of the settings
// file, app attestation (its failure ignored), the main window's preparation (shown without
// holding up start-up), and last the root view inside the application-wide state container.
// When the cloud app cannot start, start-up stops there with a console line, and the window
// shows why and what to do, in the saved language, when it can (the host's window).
enum class StartupOutcome { started, failureShown, stopped };
QCoro::Task<StartupOutcome> startApplication(QMainWindow* window);
