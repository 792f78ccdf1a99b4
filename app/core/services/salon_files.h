#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// The salon's own files in the file store: objects of this program's store whose path lies in
// the salon's folder of a kind ("<kind>/<salon id>/<file>": "products/s1/1.jpg",
// "service_gallery/s1/3.jpg"). Addresses found in documents come from other programs and from
// people; only these are ever deleted, so a stored address can never make the program delete
// another salon's file or anything outside the store.
namespace SalonFiles {

bool isSalonFile(const QString& url, const QString& salonId);

// Deletes the salon's files among urls, one after the other. Other addresses are skipped, and a
// deletion that fails (an object already gone, a refusal) is logged and skipped: the caller has
// already stored the document that dropped them.
QCoro::Task<> deleteSalonFiles(QStringList urls, QString salonId);

}  // namespace SalonFiles
