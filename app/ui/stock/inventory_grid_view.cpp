#include "app/ui/stock/inventory_grid_view.h"

#include "app/ui/stock/inventory_card_delegate.h"

#include <QResizeEvent>

InventoryGridView::InventoryGridView(InventoryCardDelegate* cards, QWidget* parent)
    : QListView(parent), m_cards(cards) {
    setItemDelegate(cards);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Drawn on the page beneath: the cards paint themselves.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
}

void InventoryGridView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (!model) return;
    // Another count of items may be another count of rows.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &QWidget::updateGeometry);
    connect(model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
    updateGeometry();
}

int InventoryGridView::heightForWidth(int width) const {
    const int items = model() ? model()->rowCount(rootIndex()) : 0;
    const int rows = (items + InventoryCardDelegate::kColumns - 1) / InventoryCardDelegate::kColumns;
    return rows * InventoryCardDelegate::cellSize(width).height();
}

QSize InventoryGridView::sizeHint() const { return {QListView::sizeHint().width(), heightForWidth(width())}; }

QSize InventoryGridView::minimumSizeHint() const { return {0, 0}; }

void InventoryGridView::resizeEvent(QResizeEvent* event) {
    m_cards->setGridWidth(viewport()->width());
    // Every cell changes size with the width: lay the cards out again.
    scheduleDelayedItemsLayout();
    QListView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) updateGeometry();
}
