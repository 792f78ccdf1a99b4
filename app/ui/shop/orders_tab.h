#pragma once

#include "app/core/models/order_model.h"
#include "app/core/models/periods.h"
#include "app/ui/kit/record_list_model.h"
#include "app/ui/shop/order_moves.h"
#include "platform/state/async_value.h"

#include <QWidget>
#include <optional>

class LoadPages;
class OrderCardDelegate;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;

// The shop's second tab: the orders of the period in force, newest first, with a search on the
// client, the phone and the products, and the status moves on each card. The period shown is the
// one its screen says is in force; the search lives with the tab.
class OrdersTab : public QWidget {
    Q_OBJECT
public:
    explicit OrdersTab(QWidget* parent = nullptr);

    void showOrders(const state::AsyncValue<QList<OrderModel>>& orders);
    void setPeriod(OrdersPeriod period);
    void setCurrency(const QString& currency);
    void retranslate();

    QLineEdit* searchField() const { return m_search; }
    QComboBox* periodField() const { return m_period; }
    QListView* list() const { return m_list; }
    OrderCardDelegate* cards() const { return m_cards; }
    const RecordListModel<OrderModel>& model() const { return m_model; }

signals:
    // Every choice, also of the period already shown: its window moves up to now.
    void periodChosen(OrdersPeriod period);
    void moveRequested(const OrderModel& order, const OrderMove& move);
    // "Réessayer" after a failed read.
    void retryRequested();

private:
    void showList();

    std::optional<QList<OrderModel>> m_orders;  // none while loading or failed
    QLineEdit* m_search;
    QComboBox* m_period;
    LoadPages* m_pages;
    QLabel* m_empty;
    QListView* m_list;
    OrderCardDelegate* m_cards;
    RecordListModel<OrderModel> m_model;
};
