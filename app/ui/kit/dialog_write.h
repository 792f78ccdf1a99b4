#pragma once

#include "app/ui/kit/desktop_dialog.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// Awaits a dialog's write and closes the dialog once the write is done. Gives the message to show
// when it failed, with the error's code; the dialog's widgets may be gone by then, which the caller
// checks before showing it.
QCoro::Task<std::optional<QString>> closeWhenWritten(DialogHandle<> handle, QCoro::Task<> writing);
