/*
 * Holds the texts of a product being created or edited and turns them into a set of changes to
 * store. The constructor fills the fields and keeps a copy of each number and city text as first
 * shown. save() compares the fields with those copies and with the stored product, stops at the
 * first field it refuses, and otherwise returns the patch with the photos to keep, add and drop.
 * It writes nothing itself and leaves the form as it was, so it can be called again after a
 * refusal.
 */
#include "app/ui/shop/product_form.h"

#include "app/core/models/field_writer.h"
#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/core/utils/currency_helper.h"

namespace {

// The cities of a text: split at commas, trimmed, empty parts dropped, in order.
QStringList citiesOf(const QString& text) {
    QStringList cities;
    for (const QString& part : text.split(u','))
        if (!part.trimmed().isEmpty()) cities << part.trimmed();
    return cities;
}

}  // namespace

ProductForm::ProductForm(QString currency, std::optional<ProductModel> stored)
    : m_currency(std::move(currency)), m_stored(std::move(stored)) {
    const int decimals = CurrencyHelper::decimals(m_currency);
    deliveryType = QString(DeliveryType::pickup);
    threshold = m_shownThreshold = QStringLiteral("5");
    category = categoryLabels().constFirst();
    // A new product keeps the three defaults above; its other texts stay empty.
    if (!m_stored) return;
    const ProductModel& p = *m_stored;
    name = p.name();
    description = p.description();
    price = m_shownPrice = AmountText::exact(p.price(), decimals);
    stock = m_shownStock = QString::number(p.stock());
    threshold = m_shownThreshold = QString::number(p.lowStockThreshold());
    cities = m_shownCities = p.deliveryCities().join(QStringLiteral(", "));
    // A fee of 0 opens as an empty field, and so does a delay below 1 day. Left alone, the empty
    // text equals its shown copy and the stored value stays.
    fee = m_shownFee = p.deliveryFee() > 0 ? AmountText::exact(p.deliveryFee(), decimals) : QString();
    days = m_shownDays = p.deliveryDays() >= 1 ? QString::number(p.deliveryDays()) : QString();
    category = p.category();
    deliveryType = p.deliveryType();
    active = p.isActive();
    keptPhotos = p.images();
}

QStringList ProductForm::categoryLabels() {
    return {i18n::tr("boutique_cat_hair"),  i18n::tr("boutique_cat_face"),        i18n::tr("boutique_cat_body"),
            i18n::tr("boutique_cat_nails"), i18n::tr("boutique_cat_accessories"), i18n::tr("boutique_cat_other")};
}

QStringList ProductForm::deliveryTypes() {
    return {QString(DeliveryType::pickup), QString(DeliveryType::national), QString(DeliveryType::cities)};
}

ProductForm::Outcome ProductForm::save(const QString& salonId) const {
    Outcome out;
    const QString trimmedName = name.trimmed();
    // Returns neither a save nor a message, so the caller must handle an outcome with both empty.
    if (trimmedName.isEmpty()) return out;
    const bool editing = isEditing();
    // For a new product this is a default ProductModel. The comparisons with it below then decide
    // nothing, because put() writes every key when not editing.
    const ProductModel stored = m_stored.value_or(ProductModel());
    // A field is read when the product is new or the owner changed its text; an unchanged text
    // stands for the stored value, exactly.
    const auto touched = [editing](const QString& text, const QString& shown) { return !editing || text != shown; };

    ProductChanges::Save save;
    save.salonId = salonId;
    save.stored = m_stored;
    MapPatch& patch = save.patch;
    const auto put = [&](const char* key, firestore::Value value, bool changed) {
        if (!editing || changed) patch.set(QString::fromLatin1(key), std::move(value));
    };

    if (touched(price, m_shownPrice)) {
        const AmountText::TypedAmount typed = AmountText::parseAmount(price);
        const std::optional<double> value = typed.value;
        if (!value || *value <= 0) {
            out.message = typed.refusal(i18n::tr("boutique_price_invalid"));
            return out;
        }
        // Touched does not mean changed: 120.0 typed over a stored 120 is read and checked, but
        // adds no key because the values are equal.
        put("price", *value, *value != stored.price());
    }
    int64_t stockValue = stored.stock();
    if (touched(stock, m_shownStock)) {
        const std::optional<int> value = AmountText::parseWholeOr(stock, 0);
        if (!value) {
            out.message = i18n::tr("boutique_stock_invalid");
            return out;
        }
        stockValue = *value;
    }
    int thresholdValue = stored.lowStockThreshold();
    if (touched(threshold, m_shownThreshold)) {
        const std::optional<int> value = AmountText::parseWholeOr(threshold, 5);
        if (!value || *value < 0) {
            out.message = i18n::tr("boutique_threshold_invalid");
            return out;
        }
        thresholdValue = *value;
    }
    double feeValue = stored.deliveryFee();
    // A fee typed and then hidden by choosing pickup keeps what was stored.
    if (touched(fee, m_shownFee) && (showsFee() || !editing)) {
        // An empty fee counts as 0 here, before parsing, so it is not refused as a text without a
        // number.
        const AmountText::TypedAmount typed =
            fee.trimmed().isEmpty() ? AmountText::TypedAmount{0.0} : AmountText::parseAmount(fee);
        const std::optional<double> value = typed.value;
        if (!value || *value < 0) {
            // Only a new product set to pickup gets here with the field hidden. A message would
            // then name a field the owner cannot see, so the bad text is passed over and feeValue
            // keeps its default.
            if (showsFee()) {
                out.message = typed.refusal(i18n::tr("boutique_fee_invalid"));
                return out;
            }
        } else {
            feeValue = *value;
        }
    }
    int daysValue = stored.deliveryDays();
    if (touched(days, m_shownDays)) {
        const std::optional<int> value = AmountText::parseWholeOr(days, 0);
        if (!value || *value < 0) {
            out.message = i18n::tr("boutique_days_invalid");
            return out;
        }
        daysValue = *value;
    }

    // Both tests are needed. A stored " Gel " left alone differs from its trimmed form but not
    // from the field, and "Gel " typed over "Gel" differs only before trimming; neither is
    // written.
    put("name", trimmedName, name != stored.name() && trimmedName != stored.name());
    put("description", description.trimmed(),
        description != stored.description() && description.trimmed() != stored.description());
    put("category", category, category != stored.category());
    put("stock", stockValue, stockValue != stored.stock());
    put("lowStockThreshold", int64_t(thresholdValue), thresholdValue != stored.lowStockThreshold());
    put("deliveryType", deliveryType, deliveryType != stored.deliveryType());
    // Outside the cities mode the list is empty, so moving a product away from that mode clears
    // its stored cities, whatever text the hidden field still holds.
    const QStringList cityList = showsCities() ? citiesOf(cities) : QStringList();
    // Splitting can tidy a stored list, such as one with a blank entry, into a different one. This
    // test keeps such a list from being rewritten when neither the text nor the mode has changed.
    const bool citiesTouched = deliveryType != stored.deliveryType() || cities != m_shownCities;
    put("deliveryCities", textArray(cityList), citiesTouched && cityList != stored.deliveryCities());
    put("deliveryFee", feeValue, feeValue != stored.deliveryFee());
    put("deliveryDays", int64_t(daysValue), daysValue != stored.deliveryDays());
    put("isActive", active, active != stored.isActive());

    save.keptImages = keptPhotos;
    save.newPhotos = newPhotos;
    // With a, b and c stored and a and c kept, b is listed as dropped. A new product has no stored
    // pictures to compare, so this depends on the edited one.
    for (const QString& url : stored.images())
        if (!keptPhotos.contains(url)) save.droppedImages << url;
    // Set only at the end, so an outcome that holds a save has passed every check above.
    out.save = std::move(save);
    return out;
}
