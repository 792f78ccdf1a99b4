#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// The shop's product photos in the file store, in the salon's folder:
// "products/<salon id>/<milliseconds of the upload>_<n>.jpg", n counting the photos of one save
// (0, 1, 2). Each object carries the picked file's own image type, whatever its name says, so
// that browsers and the mobile app show a PNG as a PNG.
namespace ProductPhotos {

QString objectPath(const QString& salonId, qint64 uploadMsecs, int n);

// The image type of a local file by its bytes ("image/png", "image/jpeg", "image/webp"), else by
// its name; "application/octet-stream" when neither tells.
QString contentTypeOf(const QString& localPath);

// Uploads the local files one after the other and gives their download addresses in the same
// order. Fails at the first upload that fails.
QCoro::Task<QStringList> upload(QStringList localPaths, QString salonId);

}  // namespace ProductPhotos
