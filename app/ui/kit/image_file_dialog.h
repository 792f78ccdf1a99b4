#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The file-selection dialog for one image file (png, jpg, jpeg or webp), modal over parent's
// window. Completes with the chosen file's path, or with nothing when the dialog was cancelled,
// closed with its parent, or given a file that is not one of those images. Asynchronous: no
// nested event loop runs while it is open.
QCoro::Task<std::optional<QString>> pickImageFile(QWidget* parent);
