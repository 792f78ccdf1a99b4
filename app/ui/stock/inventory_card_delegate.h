#pragma once

#include "app/core/models/inventory_model.h"

#include <QRect>
#include <QStyledItemDelegate>

// One stock item as a card of the stock grid, painted from the rows of a
// RecordListModel<InventoryModel>: a round icon (a warning when the item is low), the name, the
// quantity with its minimum, the unit price when there is one, and the plus and minus buttons. A
// low item's card has a red border and a red quantity. Texts are read while painting.
class InventoryCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Action { none, plus, minus };

    // Where each part of a card is painted (view coordinates, mirrored in a right-to-left view);
    // price is empty for an item that shows none.
    struct Layout {
        QRect card, icon, name, quantity, price, plus, minus;
        QString nameText, quantityText, priceText;
        bool low = false;
    };

    explicit InventoryCardDelegate(QObject* parent = nullptr);

    // The currency of unit prices; "MAD" until set.
    void setCurrency(const QString& currency);
    // The width of the grid the cards fill, three to a row with kGap between them.
    void setGridWidth(int width) { m_gridWidth = width; }
    // A cell of the grid of that width: just under a third of it, as high as a card and the gap
    // under it.
    static QSize cellSize(int gridWidth);

    Layout layout(const QStyleOptionViewItem& option, const InventoryModel& item) const;
    // A press on the minus button of an item already at 0 does nothing.
    Action actionAt(const QStyleOptionViewItem& option, const InventoryModel& item, const QPoint& point) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kColumns = 3;
    static constexpr int kGap = 16;
    static constexpr double kAspect = 2.5;     // a card's width over its height
    static constexpr int kMinCardHeight = 88;  // room for the lines and the two buttons

signals:
    void stepRequested(const InventoryModel& item, int step);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString m_currency;
    int m_gridWidth = 0;
};
