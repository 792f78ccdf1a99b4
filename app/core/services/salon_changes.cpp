/*
 * Changes a salon's pictures in two places, the file store and the salon document, in an order
 * that keeps the document from listing a deleted file. New pictures go through one helper that
 * uploads first and then runs a callback writing the address. Old files are deleted last, after
 * the document write has succeeded.
 */
#include "app/core/services/salon_changes.h"

#include "app/core/services/salon_files.h"
#include "platform/storage/storage.h"

#include <exception>

namespace SalonChanges {

namespace {

QString folder(const QString& salonId) { return QStringLiteral("salon_images/") + salonId + u'/'; }

// Uploads the picture, then runs store with its address; a failed store deletes the upload.
QCoro::Task<> uploadAndStore(QString salonId, QByteArray image, QString path,
                             std::function<QCoro::Task<>(QString url)> store) {
    QCoro::Task<QString> uploading = storage::Storage::instance().putBytes(image, path);
    const QString url = co_await std::move(uploading);
    // The failure is kept for later because C++ does not allow co_await inside a catch block, and
    // the clean-up has to be awaited.
    std::exception_ptr failure;
    try {
        QCoro::Task<> storing = store(url);
        co_await std::move(storing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles({url}, salonId);
    co_await std::move(cleaning);
    std::rethrow_exception(failure);
}

}  // namespace

QString imagePath(const QString& salonId, const QDateTime& now) {
    return folder(salonId) + QString::number(now.toMSecsSinceEpoch()) + QStringLiteral(".jpg");
}

QString logoPath(const QString& salonId, const QDateTime& now) {
    return folder(salonId) + QStringLiteral("logo_") + QString::number(now.toMSecsSinceEpoch()) + QStringLiteral(".jpg");
}

QCoro::Task<> addImage(const DatabaseService& db, QString salonId, QByteArray image, QDateTime now) {
    // A copy for the callback, which runs after the upload has suspended this coroutine, when the
    // caller's object behind the reference may be gone.
    const DatabaseService service = db;
    const std::function<QCoro::Task<>(QString)> store = [service, salonId](QString url) {
        return service.addSalonImage(salonId, url);
    };
    QCoro::Task<> adding = uploadAndStore(salonId, image, imagePath(salonId, now), store);
    co_await std::move(adding);
}

QCoro::Task<> removeImage(const DatabaseService& db, QString salonId, QString url) {
    // If this write throws, the deletion below is not reached and the address still in the
    // document keeps its file.
    QCoro::Task<> removing = db.removeSalonImage(salonId, url);
    co_await std::move(removing);
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles({url}, salonId);
    co_await std::move(cleaning);
}

QCoro::Task<> replaceLogo(const DatabaseService& db, QString salonId, QByteArray image, QDateTime now) {
    const DatabaseService service = db;
    // Shared with the callback, which fills it while uploadAndStore runs. Still empty afterwards
    // means that no earlier logo was reported, so there is nothing to delete.
    auto replaced = std::make_shared<std::optional<QString>>();
    const std::function<QCoro::Task<>(QString)> store = [service, salonId, replaced](QString url) -> QCoro::Task<> {
        QCoro::Task<std::optional<QString>> replacing = service.replaceSalonLogo(salonId, url);
        *replaced = co_await std::move(replacing);
    };
    QCoro::Task<> uploading = uploadAndStore(salonId, image, logoPath(salonId, now), store);
    co_await std::move(uploading);
    if (!*replaced) co_return;
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles({**replaced}, salonId);
    co_await std::move(cleaning);
}

}  // namespace SalonChanges
