#pragma once

#include <QListView>

// A list view as tall as all its rows, for a list inside a page that scrolls: the page scrolls,
// never the list. Rows are all as tall as the first (uniform sizes), so its height is one
// multiplication, however long the list.
class FullHeightListView : public QListView {
    Q_OBJECT
public:
    explicit FullHeightListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int rowsHeight() const;
};
