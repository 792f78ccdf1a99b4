/*
 * Lays the cards out in wrapping rows and reports a height that follows from the width and the
 * item count. On a resize the new width goes to the delegate first, because the relayout asks it
 * for the cell size.
 */
#include "app/ui/stock/inventory_grid_view.h"

#include "app/ui/stock/inventory_card_delegate.h"

#include <QResizeEvent>

InventoryGridView::InventoryGridView(InventoryCardDelegate* cards, QWidget* parent)
    : FullHeightListView(parent), m_cards(cards) {
    setItemDelegate(cards);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int InventoryGridView::heightForWidth(int width) const {
    const int items = model() ? model()->rowCount(rootIndex()) : 0;
    // Rounds up to whole rows: 7 items give (7 + 2) / 3 = 3, and none give 0.
    const int rows = (items + InventoryCardDelegate::kColumns - 1) / InventoryCardDelegate::kColumns;
    return rows * InventoryCardDelegate::cellSize(width).height();
}

QSize InventoryGridView::sizeHint() const { return {QListView::sizeHint().width(), heightForWidth(width())}; }

QSize InventoryGridView::minimumSizeHint() const { return {0, 0}; }

void InventoryGridView::resizeEvent(QResizeEvent* event) {
    m_cards->setGridWidth(viewport()->width());
    // Every cell changes size with the width: lay the cards out again.
    scheduleDelayedItemsLayout();
    FullHeightListView::resizeEvent(event);
    // Only a new width changes the height the grid needs, so a resize in height alone asks the
    // parent layout for nothing.
    if (event->size().width() != event->oldSize().width()) updateGeometry();
}
