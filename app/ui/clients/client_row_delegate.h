#pragma once

#include <QFont>
#include <QStyledItemDelegate>

class ClientTable;

// Paints one cell of the clients table: the row's hover tint and bottom divider, then the rank
// badge (a star in gold, silver or bronze for the first three, the initial from the fourth on),
// the WhatsApp button of a client with a phone, or the cell's text on one line, cut with an
// ellipsis, aligned as its column says (the totals at the trailing side).
class ClientRowDelegate : public QStyledItemDelegate {
public:
    explicit ClientRowDelegate(ClientTable* table);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kBadgeDiameter = 36;
    // On each side of a cell's text: enough to part two columns, little enough that the six
    // columns fit beside the sidebar in the window's least width.
    static constexpr int kTextPadding = 6;
    // The font of a column's cells.
    static QFont cellFont(int column);

private:
    void paintBadge(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    void paintWhatsapp(QPainter* painter, const QRect& cell, const QModelIndex& index) const;
    void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    ClientTable* m_table;
};
