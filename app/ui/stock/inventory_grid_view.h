#pragma once

#include "app/ui/kit/full_height_list_view.h"

class InventoryCardDelegate;

// The stock items as a grid of three cards per row, each card 2.5 times as wide as high (never so
// low that its lines and buttons do not fit), 16 apart. As tall as its rows: the page around it
// scrolls, not the grid; it follows the count of items as the full-height list does.
class InventoryGridView : public FullHeightListView {
    Q_OBJECT
public:
    explicit InventoryGridView(InventoryCardDelegate* cards, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    InventoryCardDelegate* m_cards;
};
