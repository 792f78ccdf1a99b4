#pragma once

#include "app/core/models/order_model.h"
#include "app/ui/shop/order_moves.h"

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

// One order as a card of the orders list, painted from the rows of a
// RecordListModel<OrderModel>: the client with the status badge, one line per product, the
// delivery mode with the address and the time the order was placed, the total with its delivery
// fee, and the buttons of the status moves the order offers (offeredMoves). Rows are as tall as
// their lines need. Texts are read while painting.
class OrderCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Line {
        QRect quantity, name, amount;
        QString quantityText, nameText, amountText;
    };
    struct Button {
        QRect rect;
        OrderMove move;
        QString text;
    };
    // Where each part of a card is painted (view coordinates, mirrored in a right-to-left view).
    struct Layout {
        QRect card, client, phone, badge, divider, deliveryIcon, delivery, date, total, feeNote;
        QString clientText, phoneText, badgeText, deliveryText, dateText, totalText, feeNoteText;
        QList<Line> lines;
        QList<Button> buttons;
    };

    explicit OrderCardDelegate(QObject* parent = nullptr);

    // The currency of amounts; "MAD" until set.
    void setCurrency(const QString& currency);

    Layout layout(const QStyleOptionViewItem& option, const OrderModel& order) const;
    // The move whose button holds the point, if any.
    std::optional<OrderMove> moveAt(const QStyleOptionViewItem& option, const OrderModel& order,
                                    const QPoint& point) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kGap = 12;

signals:
    void moveRequested(const OrderModel& order, const OrderMove& move);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString m_currency;
};
