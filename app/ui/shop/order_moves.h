#pragma once

#include "app/core/models/order_model.h"

#include <QColor>
#include <QList>
#include <QString>

// The status moves an order card offers, in the order of its buttons:
//   pending   -> cancelled  always ("Annuler"; asks first: a cancelled order is final)
//   pending   -> confirmed  unless paid by card (a card order waits for its payment)
//   pending   -> delivered  once paid
//   confirmed -> delivered  always
//   delivered -> return     for a delivery (the return dialog, which cancels it)
// A cancelled order, a delivered pickup and any other status offer nothing.
struct OrderMove {
    enum class Kind { cancel, confirm, deliver, giveBack };

    Kind kind;
    QString status;  // the new status; empty for the return, which its dialog writes

    QString label(const OrderModel& order) const;
    bool operator==(const OrderMove&) const = default;
};

QList<OrderMove> offeredMoves(const OrderModel& order);

// The status badge: its text and colour ("En attente" orange, "Confirmée" blue, "Livrée"
// green, "Annulée" red); another status shows as stored, in grey.
QString orderStatusLabel(const QString& status);
QColor orderStatusColor(const QString& status);

// "Total: " and the lines with the delivery fee; the fee note, "(dont 30 MAD livraison)", only
// when there is a fee.
QString orderTotalText(const OrderModel& order, const QString& currency);
QString orderFeeNote(const OrderModel& order, const QString& currency);
