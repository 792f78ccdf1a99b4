#pragma once

#include "app/core/models/product_model.h"
#include "app/core/services/product_changes.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the product form edits, and what its save stores. A stored product is shown exactly (its
// price and fee with the currency's decimals, never rounded), and the save changes only the keys
// the owner changed, so an untouched form writes nothing. Prices and fees read a comma or a point;
// a number field that holds no number keeps the form open with a message, never stores 0, and so
// does a price or fee beyond the ceiling of amounts or a threshold below 0 (the stock may be
// negative, as orders leave it). An empty stock, threshold, fee or delay takes 0, 5, 0 and 0.
class ProductForm {
public:
    static constexpr int kMaxPhotos = 3;

    // stored: the product edited, or none for a new one.
    ProductForm(QString currency, std::optional<ProductModel> stored);

    bool isEditing() const { return m_stored.has_value(); }
    const QString& currency() const { return m_currency; }

    // The six category labels, in the active language: the category is stored as the label
    // chosen, in the language of that moment.
    static QStringList categoryLabels();
    // The delivery modes, in the order the drop-down offers them.
    static QStringList deliveryTypes();

    QString name;
    QString description;
    QString price;
    QString stock;
    QString threshold;
    QString cities;
    QString fee;
    QString days;
    QString category;      // a label, or a stored text of another language (shown as none chosen)
    QString deliveryType;  // one of deliveryTypes()
    bool active = true;
    QStringList keptPhotos;  // stored addresses
    QList<PickedImage> newPhotos;  // pictures picked in this form, read and checked

    int photoCount() const { return int(keptPhotos.size() + newPhotos.size()); }
    bool canAddPhoto() const { return photoCount() < kMaxPhotos; }
    bool showsCities() const { return deliveryType == DeliveryType::cities; }
    bool showsFee() const { return deliveryType != DeliveryType::pickup; }

    struct Outcome {
        std::optional<ProductChanges::Save> save;
        QString message;  // why there is none; empty for a name left empty, which does nothing
    };
    Outcome save(const QString& salonId) const;

private:
    QString m_currency;
    std::optional<ProductModel> m_stored;
    // The texts the form opened with, to tell the fields the owner touched.
    QString m_shownPrice, m_shownStock, m_shownThreshold, m_shownCities, m_shownFee, m_shownDays;
};
