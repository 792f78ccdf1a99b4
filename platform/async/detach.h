#pragma once

#include <QDebug>
#include <QString>
#include <exception>
#include <qcoro/qcorotask.h>

namespace async {

namespace detail {

template <class T>
QCoro::Task<> runDetached(QCoro::Task<T> task, QString what) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        // A cloud error's text is its code and message: what failed, never a secret it carried.
        qWarning().noquote() << "⚠️" << what << "failed:" << error.what();
    }
}

}  // namespace detail

// Runs work that nobody awaits to its end and logs its failure, named by `what` (e.g. "Marking
// the conversation read"), instead of dropping it silently. Every task that is not awaited goes
// through here.
template <class T>
void detach(QCoro::Task<T> task, QString what) {
    detail::runDetached(std::move(task), std::move(what));
}

}  // namespace async
