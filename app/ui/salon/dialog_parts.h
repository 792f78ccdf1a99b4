#pragma once

#include "app/ui/kit/desktop_dialog.h"
#include "platform/firestore/value.h"

#include <QList>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QLabel;
class QWidget;

// The pieces the salon and team dialogs are laid out with.
namespace DialogParts {

// A field under its caption.
QWidget* labelled(const QString& caption, QWidget* field);
// The red line under a form that says why its write failed; hidden while empty.
QLabel* errorLine();
void showError(QLabel* line, const QString& message);

// Runs a dialog's write: its buttons are disabled meanwhile; a done write closes the dialog; a
// failed one enables them again and shows why in the error line, keeping what was typed.
// dialog is the body, which may be gone when the write ends.
QCoro::Task<> runWrite(QWidget* dialog, QList<QAbstractButton*> buttons, QLabel* error, DialogHandle<> handle,
                       std::function<QCoro::Task<>()> write);
// Writes a form's changes as runWrite does, in the background; with no change it only closes the
// dialog, writing nothing.
void writeChanges(QWidget* dialog, QAbstractButton* button, QLabel* error, DialogHandle<> handle,
                  std::function<QCoro::Task<>(firestore::Map)> save, firestore::Map changes, const char* what);

}  // namespace DialogParts
