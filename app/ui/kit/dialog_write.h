#pragma once

#include "app/ui/kit/desktop_dialog.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

// Awaits a write of the dialog, holding the dialog open meanwhile (DialogHandle::holdOpen):
// closed under a running write, it would leave nobody to see the write fail.
template <class R, class T>
QCoro::Task<R> whileWriting(DialogHandle<T> handle, QCoro::Task<R> writing) {
    const DialogWriting held = handle.holdOpen();
    if constexpr (std::is_void_v<R>) {
        co_await std::move(writing);
    } else {
        R result = co_await std::move(writing);
        co_return result;
    }
}

// Awaits a dialog's write, holding the dialog open meanwhile, and closes the dialog once the
// write is done. Gives the message to show when it failed, with the error's code; the dialog's
// widgets may be gone by then (its window closed), which the caller checks before showing it.
QCoro::Task<std::optional<QString>> closeWhenWritten(DialogHandle<> handle, QCoro::Task<> writing);
