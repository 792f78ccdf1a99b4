#pragma once

#include "app/core/services/database_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

// The salon's images and logo: files of the salon's folder of the file store
// ("salon_images/<salon id>/<ms>.jpg") whose addresses the salon document lists. Each change
// writes only its own key, by array union or removal for `images`. A file the document drops is
// deleted only once the document is stored, and only when it is the salon's own (SalonFiles).
namespace SalonChanges {

// Where a salon image picked at `now` is stored.
QString imagePath(const QString& salonId, const QDateTime& now);
QString logoPath(const QString& salonId, const QDateTime& now);

// Uploads the picture's bytes (a PickedImage's, checked) and adds its address to `images`. When
// the address cannot be stored, the uploaded file is deleted again and the failure goes on to the
// caller.
QCoro::Task<> addImage(const DatabaseService& db, QString salonId, QByteArray image, QDateTime now);
// Takes the address out of `images`, then deletes its file.
QCoro::Task<> removeImage(const DatabaseService& db, QString salonId, QString url);
// Uploads the picture as the salon's logo; the logo it replaces is deleted once the new one is
// stored.
QCoro::Task<> replaceLogo(const DatabaseService& db, QString salonId, QByteArray image, QDateTime now);

}  // namespace SalonChanges
