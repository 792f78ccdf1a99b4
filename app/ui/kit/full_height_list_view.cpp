/*
 * Reports the height of all the rows as the size hint, so the surrounding layout gives the list
 * its full height. Changes in the model's rows call updateGeometry, which makes the layout ask for
 * that height again.
 */
#include "app/ui/kit/full_height_list_view.h"

FullHeightListView::FullHeightListView(QWidget* parent) : QListView(parent) {
    // rowsHeight multiplies the first row's height by the count, which holds only for rows of
    // equal height.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // The fixed vertical policy makes the layout keep the hinted height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Drawn on the page beneath: rows paint their own cards.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
}

void FullHeightListView::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (!model) return;
    // A new count of rows is a new height; a changed row keeps it.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &QWidget::updateGeometry);
    connect(model, &QAbstractItemModel::modelReset, this, &QWidget::updateGeometry);
    connect(model, &QAbstractItemModel::layoutChanged, this, &QWidget::updateGeometry);
    // The new model may already hold rows, with no signal to come for them.
    updateGeometry();
}

int FullHeightListView::rowsHeight() const {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    return rows > 0 ? rows * sizeHintForRow(0) : 0;
}

QSize FullHeightListView::sizeHint() const {
    const QMargins frame = contentsMargins();
    return {QListView::sizeHint().width(), rowsHeight() + frame.top() + frame.bottom()};
}

// The width may shrink to nothing, but a smaller height would hide rows that no scroll bar could
// reach.
QSize FullHeightListView::minimumSizeHint() const { return {0, sizeHint().height()}; }
