/*
 * Turns the typed texts into a stock item, or into the message for the first field that fails,
 * checking name, quantity, minimum and price in that order.
 */
#include "app/ui/stock/inventory_item_form.h"

#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"

InventoryItemForm::Outcome InventoryItemForm::save(const QString& salonId, const QDateTime& now) const {
    Outcome out;
    InventoryModel::Fields f;
    f.name = name.trimmed();
    // Comes before the numbers, so a blank name ends the save without a message even if a number
    // is wrong too.
    if (f.name.isEmpty()) return out;
    const std::optional<int> typedQuantity = AmountText::parseWholeOr(quantity, 0);
    if (!typedQuantity || *typedQuantity < 0) {
        out.message = i18n::tr("inventory_quantity_invalid");
        return out;
    }
    const std::optional<int> typedMinimum = AmountText::parseWholeOr(minQuantity, 5);
    if (!typedMinimum || *typedMinimum < 0) {
        out.message = i18n::tr("inventory_min_quantity_invalid");
        return out;
    }
    // A blank price skips the parsing and leaves f.price unset, while a typed 0 goes through it
    // and passes as a price.
    if (!price.trimmed().isEmpty()) {
        const AmountText::TypedAmount typed = AmountText::parseAmount(price);
        f.price = typed.value;
        if (!f.price || *f.price < 0) {
            out.message = typed.refusal(i18n::tr("inventory_price_invalid"));
            return out;
        }
    }
    f.salonId = salonId;
    f.category = i18n::tr("inventory_product");
    f.quantity = *typedQuantity;
    f.minQuantity = *typedMinimum;
    f.unit = i18n::tr("inventory_unit");
    f.createdAt = RecordTime(now);
    out.item = InventoryModel(f);
    return out;
}
