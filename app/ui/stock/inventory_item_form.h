#pragma once

#include "app/core/models/inventory_model.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What the stock screen's add dialog types, and the stock item it stores. Numbers read as the
// owner types them (a price with a comma or a point); an empty field takes its default (quantity
// 0, minimum 5, no price) and a field that holds no number, or a negative one, keeps the dialog
// open with a message.
class InventoryItemForm {
public:
    QString name;
    QString quantity = QStringLiteral("0");
    QString minQuantity = QStringLiteral("5");
    QString price = QStringLiteral("0");

    struct Outcome {
        std::optional<InventoryModel> item;  // ready to store
        QString message;                     // why not; empty for a name left empty
    };

    // The item of the owner's salon, created now. The category and unit are the active
    // language's words, as the mobile app stores them.
    Outcome save(const QString& salonId, const QDateTime& now) const;
};
