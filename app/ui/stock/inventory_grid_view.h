#pragma once

#include <QListView>

class InventoryCardDelegate;

// The stock items as a grid of three cards per row, each card 2.5 times as wide as high (never so
// low that its lines and buttons do not fit), 16 apart. As tall as its rows: the page around it
// scrolls, not the grid.
class InventoryGridView : public QListView {
    Q_OBJECT
public:
    explicit InventoryGridView(InventoryCardDelegate* cards, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    InventoryCardDelegate* m_cards;
};
