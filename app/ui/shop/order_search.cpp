/*
 * Filters orders in memory against one search text, trying the client's name, then the phone
 * digits, then the product names, and stopping at the first hit.
 */
#include "app/ui/shop/order_search.h"

namespace OrderSearch {

QString normalizeDigits(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    if (digits.startsWith(u'0')) digits.remove(0, 1);
    return digits;
}

bool matches(const OrderModel& order, const QString& search) {
    const QString q = search.trimmed().toLower();
    if (q.isEmpty()) return true;
    if (order.clientName().toLower().contains(q)) return true;
    const QString digits = normalizeDigits(q);
    // A search without digits, or a lone "0", normalizes to an empty text, which every phone
    // contains; without the first test it would match every order.
    if (!digits.isEmpty() && normalizeDigits(order.clientPhone()).contains(digits)) return true;
    for (const OrderItem& item : order.items())
        if (item.name().toLower().contains(q)) return true;
    return false;
}

QList<OrderModel> filter(const QList<OrderModel>& orders, const QString& search) {
    if (search.trimmed().isEmpty()) return orders;
    QList<OrderModel> kept;
    for (const OrderModel& order : orders)
        if (matches(order, search)) kept << order;
    return kept;
}

}  // namespace OrderSearch
