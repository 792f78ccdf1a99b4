#pragma once

#include "app/core/models/order_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// The return dialog's ticks: the products of a delivered order that came back in good condition.
// Everything starts ticked; lines of one product tick and untick together, and count once.
class ReturnSelection {
public:
    explicit ReturnSelection(const OrderModel& order);

    // The lines the dialog lists: those that name a product.
    const QList<OrderItem>& lines() const { return m_lines; }
    bool isTicked(const QString& productId) const { return m_ticked.contains(productId); }
    void toggle(const QString& productId);
    // The ticked product ids, in the order they were ticked (the lines' order at first).
    const QStringList& ticked() const { return m_ticked; }
    // "Aucun produit ne sera ré-attribué au stock." or "{count} produit(s) seront...".
    QString summary() const;

private:
    QList<OrderItem> m_lines;
    QStringList m_ticked;
};
