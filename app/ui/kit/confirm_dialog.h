#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The plain confirmation: a title, a text, a cancel button that answers no and a confirming
// button that answers yes (red when the action destroys something). Dismissing it any other way
// (barrier, Escape, its window closing) gives no answer; only yes should let the action proceed.
QCoro::Task<std::optional<bool>> showConfirmDialog(QWidget* window, const QString& title, const QString& text,
                                                   const QString& cancelLabel, const QString& confirmLabel,
                                                   bool destructive = false);

// The plain alert: a title, a text and one button that closes it. Completes when it closes.
QCoro::Task<> showAlertDialog(QWidget* window, QString title, QString text, QString okLabel);
