#pragma once

#include "app/core/models/inventory_model.h"
#include "app/core/models/product_model.h"
#include "app/core/models/salon_model.h"
#include "app/ui/kit/record_list_model.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BoutiqueStockSection;
class ErrorView;
class InventoryCardDelegate;
class InventoryGridView;
class QLabel;
class QPushButton;

// Section 8 of the shell: the salon's own stock items as a grid of cards, those at or below their
// minimum in red, each with a plus and a minus button that move its stored quantity by one; a
// dialog that adds an item; and, under the grid, the state of the shop's stock. The screen keeps
// no state of its own: it shows the live items and products.
class InventoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit InventoryScreen(state::Container& container, QWidget* parent = nullptr);

    // Opens the add dialog; nothing happens before the salon is known.
    void showAddItem();

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void showItems(const state::AsyncValue<QList<InventoryModel>>& items);
    void showProducts(const state::AsyncValue<QList<ProductModel>>& products);
    void retranslate();
    // Shows the loading, error, empty or grid view in the page.
    void showPage(int page);
    QCoro::Task<> stepQuantity(InventoryModel item, int step);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;

    QLabel* m_title;
    QPushButton* m_add;
    QList<QWidget*> m_pages;
    ErrorView* m_error;
    QLabel* m_empty;
    RecordListModel<InventoryModel> m_items;
    InventoryCardDelegate* m_cards;
    InventoryGridView* m_grid;
    BoutiqueStockSection* m_shopStock;
};
