/*
 * Runs a product save as upload, write, cleanup, since the write needs the uploaded addresses and
 * the cleanup depends on how the write ended. A failed upload leaves before either of the others.
 * A failed write is held until the cleanup has run, then thrown again.
 */
#include "app/core/services/product_changes.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"
#include "app/core/services/product_photos.h"
#include "app/core/services/salon_files.h"

#include <exception>

using firestore::Map;

namespace ProductChanges {

namespace {

// Adds the product, or updates the keys that changed, with these images.
QCoro::Task<> writeProduct(const DatabaseService& db, Save save, QStringList images) {
    MapPatch patch = save.patch;
    // The lists are compared in order: stored [a, b] with a kept and c uploaded gives [a, c],
    // which is written. A new product gets the key even with no images.
    if (!save.stored || images != save.stored->images()) patch.set(QStringLiteral("images"), textArray(images));
    if (!save.stored) {
        Map fields{{QStringLiteral("salonId"), save.salonId},
                   {QStringLiteral("createdAt"), firestore::Timestamp::fromDateTime(deviceNow())}};
        patch.applyTo(fields);
        QCoro::Task<QString> adding = db.addProduct(ProductModel::fromFirestore(QString(), fields));
        co_await std::move(adding);
    } else if (!patch.isEmpty()) {
        // With an empty patch and unchanged images this branch is skipped, so no update is sent.
        Map changes;
        patch.applyTo(changes);
        QCoro::Task<> updating = db.updateProduct(save.stored->id(), changes);
        co_await std::move(updating);
    }
}

}  // namespace

QCoro::Task<> save(const DatabaseService& db, Save save) {
    QCoro::Task<QStringList> uploading = ProductPhotos::upload(save.newPhotos, save.salonId);
    const QStringList uploaded = co_await std::move(uploading);
    std::exception_ptr failure;
    try {
        const QStringList images = save.keptImages + uploaded;
        QCoro::Task<> writing = writeProduct(db, save, images);
        co_await std::move(writing);
    } catch (...) {
        // A catch handler cannot contain co_await, so the exception is kept and the cleanup
        // awaited after the block.
        failure = std::current_exception();
    }
    // A failed write leaves the new photos listed nowhere; the removed ones are still listed.
    const QStringList unlisted = failure ? uploaded : save.droppedImages;
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles(unlisted, save.salonId);
    co_await std::move(cleaning);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace ProductChanges
