#pragma once

#include "app/core/models/order_model.h"

#include <QList>
#include <QString>

// The orders tab's search, in memory over the listed orders: a client's name, a phone number
// however it is typed, or a product's name.
namespace OrderSearch {

// The digits of a text, without one leading zero: "06 12-34" gives "61234", so a local number
// typed with its zero finds the same number stored with the country code ("+212612...").
QString normalizeDigits(const QString& text);

// Whether the order matches the search text: every order for a blank text; else the client's
// name holding the text (lower-cased, accents as typed), else the phone holding its digits, else
// a line's product name holding the text.
bool matches(const OrderModel& order, const QString& search);

// The orders that match, in their order.
QList<OrderModel> filter(const QList<OrderModel>& orders, const QString& search);

}  // namespace OrderSearch
