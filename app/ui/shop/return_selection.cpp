/*
 * Holds the listed lines, fixed after construction, apart from the ticked product ids, which
 * contain no duplicates.
 */
#include "app/ui/shop/return_selection.h"

#include "app/core/services/translate.h"

ReturnSelection::ReturnSelection(const OrderModel& order) {
    for (const OrderItem& item : order.items()) {
        if (item.productId().isEmpty()) continue;
        m_lines << item;
        // Lines of products A, A and B give three rows but two ticks.
        if (!m_ticked.contains(item.productId())) m_ticked << item.productId();
    }
}

void ReturnSelection::toggle(const QString& productId) {
    // Removing one entry is enough because no id is held twice.
    if (!m_ticked.removeOne(productId)) m_ticked << productId;
}

QString ReturnSelection::summary() const {
    if (m_ticked.isEmpty()) return i18n::tr("boutique_return_dialog_none");
    return i18n::tr("boutique_return_dialog_some", {{"count", QString::number(m_ticked.size())}});
}
