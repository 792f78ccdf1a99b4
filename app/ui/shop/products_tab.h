#pragma once

#include "app/core/models/product_model.h"
#include "app/ui/kit/record_list_model.h"
#include "platform/state/async_value.h"

#include <QWidget>

class LoadPages;
class ProductRowDelegate;
class QLabel;
class QListView;

// The shop's first tab: the salon's products as a table, newest first, with their category,
// price, stock level and status, and an edit and a delete button on each row. It shows what its
// screen gives it and hands the product the owner acts on back.
class ProductsTab : public QWidget {
    Q_OBJECT
public:
    explicit ProductsTab(QWidget* parent = nullptr);

    void showProducts(const state::AsyncValue<QList<ProductModel>>& products);
    void setCurrency(const QString& currency);
    void retranslate();

    QListView* table() const { return m_table; }
    ProductRowDelegate* rows() const { return m_rows; }
    const RecordListModel<ProductModel>& model() const { return m_model; }

signals:
    void editRequested(const ProductModel& product);
    void deleteRequested(const ProductModel& product);
    // "Réessayer" after a failed read.
    void retryRequested();

private:
    LoadPages* m_pages;
    QLabel* m_empty;
    QWidget* m_header;
    QListView* m_table;
    ProductRowDelegate* m_rows;
    RecordListModel<ProductModel> m_model;
};
