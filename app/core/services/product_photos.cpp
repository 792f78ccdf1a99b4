#include "app/core/services/product_photos.h"

#include "platform/async/clock.h"
#include "platform/storage/storage.h"

#include <QMimeDatabase>

namespace ProductPhotos {

QString objectPath(const QString& salonId, qint64 uploadMsecs, int n) {
    return QStringLiteral("products/%1/%2_%3.jpg").arg(salonId).arg(uploadMsecs).arg(n);
}

QString contentTypeOf(const QString& localPath) {
    const QMimeDatabase types;
    // A picture saved under another extension is served as what its bytes are.
    const QMimeType byBytes = types.mimeTypeForFile(localPath, QMimeDatabase::MatchContent);
    if (byBytes.name().startsWith(QStringLiteral("image/"))) return byBytes.name();
    const QMimeType byName = types.mimeTypeForFile(localPath, QMimeDatabase::MatchExtension);
    return byName.isDefault() ? QStringLiteral("application/octet-stream") : byName.name();
}

QCoro::Task<QStringList> upload(QStringList localPaths, QString salonId) {
    QStringList urls;
    for (int n = 0; n < localPaths.size(); ++n) {
        const QString path = objectPath(salonId, async::Clock::instance().now().toMSecsSinceEpoch(), n);
        QCoro::Task<QString> putting =
            storage::Storage::instance().putFile(localPaths.at(n), path, contentTypeOf(localPaths.at(n)));
        urls << co_await std::move(putting);
    }
    co_return urls;
}

}  // namespace ProductPhotos
