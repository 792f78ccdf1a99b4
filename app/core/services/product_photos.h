#pragma once

#include "app/core/services/picked_image.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// The shop's product photos in the file store, in the salon's folder:
// "products/<salon id>/<milliseconds of the upload>_<n>.jpg", n counting the photos of one save
// (0, 1, 2). Each object carries the picture's own image type, whatever its name says, so that
// browsers and the mobile app show a PNG as a PNG.
namespace ProductPhotos {

QString objectPath(const QString& salonId, qint64 uploadMsecs, int n);

// Uploads the pictures one after the other and gives their download addresses in the same order.
// When one fails, those already uploaded are deleted again and the failure goes on.
QCoro::Task<QStringList> upload(QList<PickedImage> photos, QString salonId);

}  // namespace ProductPhotos
