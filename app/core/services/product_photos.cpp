/*
 * Uploads pictures in sequence, so that when one fails the collected addresses are those of the
 * finished uploads, ready to be deleted before the failure is rethrown.
 */
#include "app/core/services/product_photos.h"

#include "app/core/services/salon_files.h"
#include "platform/async/clock.h"
#include "platform/storage/storage.h"

#include <exception>

namespace ProductPhotos {

QString objectPath(const QString& salonId, qint64 uploadMsecs, int n) {
    // Salon s1, 1700000000000 and 2 give "products/s1/1700000000000_2.jpg".
    return QStringLiteral("products/%1/%2_%3.jpg").arg(salonId).arg(uploadMsecs).arg(n);
}

QCoro::Task<QStringList> upload(QList<PickedImage> photos, QString salonId) {
    QStringList urls;
    std::exception_ptr failure;
    try {
        for (int n = 0; n < photos.size(); ++n) {
            // The clock is read for each photo; n keeps the paths of one call distinct even within
            // the same millisecond.
            const QString path = objectPath(salonId, async::Clock::instance().now().toMSecsSinceEpoch(), n);
            QCoro::Task<QString> putting =
                storage::Storage::instance().putBytes(photos.at(n).bytes, path, photos.at(n).contentType);
            urls << co_await std::move(putting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return urls;
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles(urls, salonId);
    co_await std::move(cleaning);
    std::rethrow_exception(failure);
}

}  // namespace ProductPhotos
