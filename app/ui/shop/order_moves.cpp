/*
 * Works out what an order card can offer and say from the order's stored status, payment and
 * delivery mode. offeredMoves builds the moves as plain values, and label() later words each one
 * from the order it is given. The badge and total functions stand on their own. Nothing is kept or
 * written here, so a caller asks again after the order or the language changes.
 */
#include "app/ui/shop/order_moves.h"

#include "app/core/services/translate.h"
#include "app/core/utils/bidi_text.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/money_total.h"
#include "app/ui/theme/app_colors.h"

QString OrderMove::label(const OrderModel& order) const {
    switch (kind) {
    case Kind::cancel: return i18n::tr("common_cancel");
    case Kind::confirm: return i18n::tr("boutique_confirm");
    case Kind::deliver:
        // Both modes lead to the same delivered status; only the wording on the button differs.
        return order.deliveryMethod() == DeliveryMethod::pickup ? i18n::tr("boutique_mark_picked_up")
                                                                : i18n::tr("boutique_mark_delivered");
    case Kind::giveBack: return i18n::tr("boutique_mark_returned_short");
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new kind is left out above.
    return {};
}

QList<OrderMove> offeredMoves(const OrderModel& order) {
    using Kind = OrderMove::Kind;
    const QString& status = order.status();
    const bool paid = order.paymentStatus() == QStringLiteral("paid");
    // The order of appending is the order of the buttons. A pending order that is paid, but not by
    // card, gets all three of cancel, confirm and deliver; one paid by card gets cancel and
    // deliver.
    QList<OrderMove> moves;
    if (status == OrderStatus::pending) {
        moves << OrderMove{Kind::cancel, QString(OrderStatus::cancelled)};
        if (order.paymentMethod() != PaymentMethod::card) moves << OrderMove{Kind::confirm, QString(OrderStatus::confirmed)};
    }
    if (status == OrderStatus::confirmed || (status == OrderStatus::pending && paid))
        moves << OrderMove{Kind::deliver, QString(OrderStatus::delivered)};
    if (status == OrderStatus::delivered && order.deliveryMethod() == DeliveryMethod::delivery)
        moves << OrderMove{Kind::giveBack, QString()};
    return moves;
}

QString orderStatusLabel(const QString& status) {
    if (status == OrderStatus::pending) return i18n::tr("order_status_pending");
    if (status == OrderStatus::confirmed) return i18n::tr("order_status_confirmed");
    if (status == OrderStatus::delivered) return i18n::tr("order_status_delivered");
    if (status == OrderStatus::cancelled) return i18n::tr("order_status_cancelled");
    return status;
}

QColor orderStatusColor(const QString& status) {
    if (status == OrderStatus::pending) return AppColors::warning;
    if (status == OrderStatus::confirmed) return AppColors::info;
    if (status == OrderStatus::delivered) return AppColors::success;
    if (status == OrderStatus::cancelled) return AppColors::danger;
    return AppColors::textSecondary;
}

// Amounts keep "30 MAD" whole inside a right-to-left text.
QString orderTotalText(const OrderModel& order, const QString& currency) {
    // totalPrice() is taken without the fee, which is added here: lines of 200 with a fee of 30
    // read 230.
    return i18n::tr("boutique_total") + QStringLiteral(": ") +
           bidi::isolateLtr(CurrencyHelper::format(
               MoneyTotal::add(MoneyTotal::finite(order.totalPrice()), order.deliveryFee()), currency));
}

QString orderFeeNote(const OrderModel& order, const QString& currency) {
    if (order.deliveryFee() <= 0) return {};
    return QStringLiteral("(") +
           i18n::tr("boutique_delivery_included",
                    {{"fee", bidi::isolateLtr(CurrencyHelper::format(order.deliveryFee(), currency))}}) +
           QStringLiteral(")");
}
