/*
 * Holds a pack's fields while they are edited and turns them into a patch. The constructor fills
 * the public fields from the stored pack, or from an empty map for a new one, and the owner then
 * changes them directly or through toggle(). save() checks them, compares them with the stored
 * pack and returns either a message or the patch; it writes nothing itself.
 */
#include "app/ui/services/pack_form.h"

#include "app/core/models/field_writer.h"
#include "app/core/models/service_entry.h"
#include "app/core/models/service_pack.h"
#include "app/core/services/translate.h"
#include "app/core/utils/amount_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/money_total.h"

#include <algorithm>

using firestore::Map;

PackForm::PackForm(QList<Map> services, QString currency, std::optional<Map> stored)
    : m_services(std::move(services)), m_currency(std::move(currency)), m_stored(std::move(stored)) {
    const ServicePack pack(m_stored.value_or(Map{}));
    name = pack.name();
    description = pack.description();
    selected = pack.services();
    selected.removeDuplicates();
    // The prefilled text is kept beside the field so that save() can tell a price that was typed
    // from one left alone.
    if (m_stored && m_stored->contains(QStringLiteral("price")))
        price = m_prefilledPrice = AmountText::exact(pack.price(), CurrencyHelper::decimals(m_currency));
}

QStringList PackForm::categories() const {
    QStringList categories;
    for (const Map& service : m_services) {
        const QString category = ServiceEntry(service).category().trimmed();
        if (!category.isEmpty() && !categories.contains(category)) categories << category;
    }
    std::sort(categories.begin(), categories.end());  // by UTF-16 code units
    return categories;
}

QList<int> PackForm::visibleServices() const {
    QList<int> shown;
    // A service without a category shows only when no filter is set, unless the filter itself is
    // empty.
    for (int i = 0; i < m_services.size(); ++i)
        if (!filter || ServiceEntry(m_services.at(i)).category().trimmed() == *filter) shown << i;
    return shown;
}

QString PackForm::serviceLabel(int index) const { return ServiceEntry(m_services.at(index)).name(); }

void PackForm::toggle(const QString& serviceName) {
    if (!selected.removeOne(serviceName)) selected.append(serviceName);
}

double PackForm::originalPrice() const {
    double sum = 0;
    for (const QString& serviceName : selected) {
        const int index = findServiceNamed(m_services, serviceName);
        if (index >= 0) sum = MoneyTotal::add(sum, ServiceEntry(m_services.at(index)).price());
    }
    return sum;
}

PackForm::Outcome PackForm::save() const {
    Outcome out;
    if (name.trimmed().isEmpty()) {
        out.message = i18n::tr("pack_name_required");
        return out;
    }
    if (selected.isEmpty()) {
        out.message = i18n::tr("pack_services_required");
        return out;
    }
    const ServicePack pack(m_stored.value_or(Map{}));
    const bool editing = isEditing();
    const auto stores = [this](const char* key) { return m_stored && m_stored->contains(QString::fromLatin1(key)); };
    MapPatch& patch = out.patch;

    // Spaces alone count as no change: "Spa " typed over "Spa" is not written, and a stored " Spa
    // " left alone stays.
    if (!editing || (name != pack.name() && name.trimmed() != pack.name()))
        patch.set(QStringLiteral("name"), name.trimmed());
    if (!editing || (description != pack.description() && description.trimmed() != pack.description()))
        patch.set(QStringLiteral("description"), description.trimmed());
    // Order counts: taking A out of [A, B] and adding it back gives [B, A], which is written.
    if (!editing || selected != pack.services()) patch.set(QStringLiteral("services"), textArray(selected));

    if (!editing || price != m_prefilledPrice) {
        const AmountText::TypedAmount typed = AmountText::parseAmount(price);
        const std::optional<double> value = typed.value;
        if (!value || *value < 0) {
            // The patch may already hold other fields here, so callers must test isReady() before
            // using it.
            out.message = typed.refusal(i18n::tr("pack_price_invalid"));
            return out;
        }
        // A price typed differently but equal in value is skipped, unless the stored pack has no
        // price field at all.
        if (!editing || *value != pack.price() || !stores("price")) patch.set(QStringLiteral("price"), *value);
    }
    const double original = originalPrice();
    if (!editing || original != pack.originalPrice() || !stores("originalPrice"))
        patch.set(QStringLiteral("originalPrice"), original);
    return out;
}
