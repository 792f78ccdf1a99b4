#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>
#include <variant>

class QImage;

// A picture the owner picked on this computer, read and checked before anything is stored: its
// bytes must decode as a PNG, JPEG or WebP image, whatever the file's name says; it weighs at
// most kMaxBytes; and it is a regular file, a symbolic link being followed only to a regular file
// of the user's own. What is stored is the bytes checked here, never the file read again.
struct PickedImage {
    static constexpr qint64 kMaxBytes = 10 * 1024 * 1024;  // a phone's photo fits
    static constexpr int kPreviewSide = 320;

    QByteArray bytes;
    QString contentType;  // "image/png", "image/jpeg" or "image/webp", by the bytes
    // The picture at most kPreviewSide on its longer side, for thumbnails. Held by pointer so that
    // the core's users need no image headers (only the views that show it).
    std::shared_ptr<const QImage> preview;

    enum class Refusal {
        unreadable,   // missing, or not open to the user
        notAFile,     // a folder, a FIFO, a device...
        foreignLink,  // a symbolic link to a file of another user
        tooLarge,     // beyond kMaxBytes
        notAnImage,   // bytes that do not decode as a picture of the accepted formats
    };
    // What the owner is told, in the active language.
    static QString refusalText(Refusal refusal);

    // The bytes of a regular file of at most maxBytes, read as a picked file is (no decoding):
    // also for files whose address comes from a document.
    static std::variant<QByteArray, Refusal> readFile(const QString& path, qint64 maxBytes);

    using Reading = std::variant<PickedImage, Refusal>;
    // Reads and checks the file on the calling thread. Never blocks on a file that is no regular
    // file (a FIFO would wait for a writer for ever).
    static Reading read(const QString& path);
    // The same on Qt's thread pool, answered on the calling thread: a picked file may be huge or
    // on a slow disk, and the UI thread must not wait for it.
    static QCoro::Task<Reading> load(QString path);
};
