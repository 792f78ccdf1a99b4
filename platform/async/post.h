#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <functional>

namespace async {

// Runs fn on the UI thread's event loop after the current call has returned. Used wherever a
// result must never reach a listener inside the caller's own call.
inline void post(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace async
