#pragma once

#include "app/core/models/order_model.h"
#include "app/core/models/product_model.h"
#include "app/core/models/salon_model.h"
#include "app/ui/shop/order_moves.h"
#include "platform/state/watcher.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class OrdersTab;
class ProductsTab;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

// Section 10 of the shell: the salon's online shop on two tabs. The products tab lists the
// products, opens the product form to add or edit one and deletes one after a confirmation; the
// orders tab lists the orders of the chosen period and moves them through their statuses, each
// move one transaction that also moves the products' stock. The orders tab starts afresh each
// time it is shown (an empty search) but always shows the period in force.
class BoutiqueScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { productsTab = 0, ordersTab = 1 };

    explicit BoutiqueScreen(state::Container& container, QWidget* parent = nullptr);

    int currentTab() const;
    void setCurrentTab(int tab);
    ProductsTab* products() const { return m_products; }
    // The orders tab while it is shown.
    OrdersTab* orders() const;

    // Opens the product form, for a new product without one; nothing happens before the salon
    // is known.
    void showProductForm(std::optional<ProductModel> product);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void showTab(int tab);
    void retranslate();
    QCoro::Task<> deleteProduct(ProductModel product);
    QCoro::Task<> moveOrder(OrderModel order, OrderMove move);
    void showReturnDialog(const OrderModel& order);
    void showFailure(const std::exception& error);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;

    QLabel* m_title;
    QPushButton* m_add;
    QTabBar* m_tabs;
    QStackedWidget* m_tabPages;
    ProductsTab* m_products;
    QPointer<OrdersTab> m_orders;
    // The orders tab's watches, which end with the tab.
    std::unique_ptr<state::Watcher> m_ordersWatch;
};
