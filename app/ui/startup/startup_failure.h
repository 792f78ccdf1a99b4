#pragma once

#include "platform/async/cloud_error.h"

#include <QString>

class QMainWindow;

// Why start-up stopped, in the user's language: the reason as the error states it, and what to
// do about it, chosen by the error's code.
struct StartupFailureTexts {
    QString heading;
    QString reason;
    QString advice;
    QString quit;
};
StartupFailureTexts startupFailureTexts(const async::CloudError& failure);

// Shows the texts in the program's window, which offers showStartupFailure for this (the host's
// main window). False when the window has no such page to show.
bool showStartupFailure(QMainWindow* window, const StartupFailureTexts& texts);
