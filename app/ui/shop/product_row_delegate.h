#pragma once

#include "app/core/models/product_model.h"

#include <QRect>
#include <QStyledItemDelegate>
#include <array>

// One product as a row of the products table, painted from the rows of a
// RecordListModel<ProductModel>: the name, the category as stored, the price, the stock in the
// colour of its level (red out of stock, orange low, green), the active or inactive badge, and the
// edit and delete buttons. The table's header uses the same columns (columns()).
class ProductRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Column { product, category, price, stock, status, actions, columnCount };
    enum class Action { none, edit, remove };

    struct Layout {
        std::array<QRect, columnCount> cells;
        QRect badge, edit, remove;
        QString nameText, categoryText, priceText, stockText, badgeText;
    };

    explicit ProductRowDelegate(QObject* parent = nullptr);

    // The currency of prices; "MAD" until set.
    void setCurrency(const QString& currency);

    // The six columns across a row of this rectangle, mirrored in a right-to-left view. Price and
    // stock are numbers, aligned to the end side.
    static std::array<QRect, columnCount> columns(const QRect& row, Qt::LayoutDirection direction);
    static Qt::Alignment alignment(Column column, Qt::LayoutDirection direction);

    Layout layout(const QStyleOptionViewItem& option, const ProductModel& product) const;
    Action actionAt(const QStyleOptionViewItem& option, const ProductModel& product, const QPoint& point) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    static constexpr int kRowHeight = 56;

signals:
    void editRequested(const ProductModel& product);
    void deleteRequested(const ProductModel& product);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QString m_currency;
};
