#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The file-selection dialog for one image file, modal over parent's window, listing png, jpg,
// jpeg and webp files. Completes with the chosen path, or with nothing when the dialog was
// cancelled or closed with its parent. A typed name escapes the list: the caller reads and checks
// the file (PickedImage), by its content, never by its name. Asynchronous: no nested event loop
// runs while it is open.
QCoro::Task<std::optional<QString>> pickImageFile(QWidget* parent);
