#include "app/core/services/product_changes.h"

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"
#include "app/core/services/product_photos.h"
#include "app/core/services/salon_files.h"

using firestore::Map;

namespace ProductChanges {

QCoro::Task<> save(const DatabaseService& db, Save save) {
    QCoro::Task<QStringList> uploading = ProductPhotos::upload(save.newPhotos, save.salonId);
    const QStringList uploaded = co_await std::move(uploading);
    const QStringList images = save.keptImages + uploaded;

    MapPatch patch = save.patch;
    if (!save.stored || images != save.stored->images()) patch.set(QStringLiteral("images"), textArray(images));
    if (!save.stored) {
        Map fields{{QStringLiteral("salonId"), save.salonId},
                   {QStringLiteral("createdAt"), firestore::Timestamp::fromDateTime(deviceNow())}};
        patch.applyTo(fields);
        QCoro::Task<QString> adding = db.addProduct(ProductModel::fromFirestore(QString(), fields));
        co_await std::move(adding);
    } else if (!patch.isEmpty()) {
        Map changes;
        patch.applyTo(changes);
        QCoro::Task<> updating = db.updateProduct(save.stored->id(), changes);
        co_await std::move(updating);
    }
    QCoro::Task<> cleaning = SalonFiles::deleteSalonFiles(save.droppedImages, save.salonId);
    co_await std::move(cleaning);
}

}  // namespace ProductChanges
