#pragma once

#include "app/ui/kit/desktop_dialog.h"

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class ToggleSwitch;

// Pieces the three settings dialogs share.
namespace SettingsDialogParts {

// A line with a title, an optional grey subtitle and a switch at its end, added to column.
ToggleSwitch* addSwitchLine(QVBoxLayout* column, const QString& title, const QString& subtitle, bool on,
                            const QString& objectName);
void addDivider(QVBoxLayout* column);
// The red text of a failed save, hidden until set.
QLabel* addErrorText(QVBoxLayout* column);
// The full-width save button.
QPushButton* addSaveButton(QVBoxLayout* column, const QString& objectName);

// Runs a dialog's write with its save button disabled: once written, closes the dialog with
// true; when the write fails, the dialog stays as set, with the button enabled again and the
// failure said in error.
QCoro::Task<> saveAndClose(QPushButton* button, QLabel* error, DialogHandle<bool> handle,
                           std::function<QCoro::Task<>()> write);

}  // namespace SettingsDialogParts
