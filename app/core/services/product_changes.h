#pragma once

#include "app/core/models/map_patch.h"
#include "app/core/models/product_model.h"
#include "app/core/services/database_service.h"
#include "app/core/services/picked_image.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

// The product form's save: the new photos go to the file store first, then the product is added
// or only the keys the owner changed are updated, so a stock moved by an order meanwhile is kept
// unless the owner typed another. Stored photos the owner removed are deleted only once the save
// went through, and only the salon's own files (SalonFiles); the photos a failed save uploaded
// are deleted again, since no product lists them.
namespace ProductChanges {

struct Save {
    QString salonId;
    std::optional<ProductModel> stored;  // none for a new product
    // The product's keys the form changes, images apart: every key of a new product.
    MapPatch patch;
    QStringList keptImages;     // stored addresses the product keeps, in order
    QList<PickedImage> newPhotos;  // pictures to upload, in order, after the kept ones
    QStringList droppedImages;  // stored addresses the owner removed
};

// Fails with the first upload's or the write's error; no stored photo is deleted then.
QCoro::Task<> save(const DatabaseService& db, Save save);

}  // namespace ProductChanges
