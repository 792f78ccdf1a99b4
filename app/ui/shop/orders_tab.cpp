/*
 * Shows the orders of a period as cards, or a loading, failure or empty page in their place.
 * showOrders keeps the full list in m_orders, and showList filters it into m_model, which the list
 * view paints through the card delegate. Typing in the search runs showList again on the kept
 * orders, with no new read. The tab changes no order itself: a chosen period, a card's move and a
 * retry leave as signals.
 */
#include "app/ui/shop/orders_tab.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/shop/order_card_delegate.h"
#include "app/ui/shop/order_search.h"
#include "app/ui/theme/app_colors.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

namespace {

// These indexes count on from the pages LoadPages makes itself, so the constructor must add the
// empty page first and the list second.
enum Page { emptyPage = LoadPages::firstOwnPage, listPage };

// Matched by position with kOrdersPeriods: a label added, removed or moved there needs the same
// here. Too few labels would still compile and leave null keys at the end.
constexpr std::array<const char*, kOrdersPeriods.size()> kPeriodLabels{
    i18n::key("boutique_filter_2weeks"), i18n::key("boutique_filter_month"), i18n::key("boutique_filter_3months"),
    i18n::key("boutique_filter_all")};

}  // namespace

OrdersTab::OrdersTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ordersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(12);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("orderSearchField"));
    m_search->setFixedWidth(420);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(materialIcon(MaterialIcon::search, AppColors::textSecondary, 18), QLineEdit::LeadingPosition);
    // m_list is created further down, which works because the text cannot change before the
    // constructor has finished.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        showList();
        // A search's results read from their first card, wherever the list was scrolled.
        m_list->scrollToTop();
    });
    filters->addWidget(m_search);
    m_period = new QComboBox;
    m_period->setObjectName(QStringLiteral("orderPeriodField"));
    m_period->setFixedWidth(240);
    // The items start blank but must exist, since retranslate() only sets the text of items
    // already there.
    for (size_t i = 0; i < kOrdersPeriods.size(); ++i) m_period->addItem(QString());
    // activated comes only from the user's choice, not from setCurrentIndex, so setPeriod() does
    // not send the period back as a new choice.
    connect(m_period, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) emit periodChosen(kOrdersPeriods.at(size_t(index)));
    });
    filters->addWidget(m_period);
    filters->addStretch(1);
    column->addLayout(filters);

    m_pages = new LoadPages;
    m_pages->offerRetry();
    connect(m_pages, &LoadPages::retryRequested, this, &OrdersTab::retryRequested);
    QWidget* empty = CatalogueLook::emptyState(MaterialIcon::receiptLong, QString(), QStringLiteral("noOrders"));
    m_empty = empty->findChild<QLabel*>(QStringLiteral("emptyText"));
    m_pages->addWidget(empty);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("orderCards"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    // A view does not own its delegate; the parent given here is what deletes it.
    m_cards = new OrderCardDelegate(m_list);
    m_list->setItemDelegate(m_cards);
    m_list->setModel(&m_model);
    connect(m_cards, &OrderCardDelegate::moveRequested, this, &OrdersTab::moveRequested);
    m_pages->addWidget(m_list);
    column->addWidget(m_pages, 1);
    // Comes last because it writes to the search field, the period items, the empty text and the
    // list.
    retranslate();
}

void OrdersTab::showOrders(const state::AsyncValue<QList<OrderModel>>& orders) {
    // The orders kept through a failure may be another period's.
    if (orders.hasError()) {
        m_pages->showFailure(orders.error()->message());
        // With no orders kept, typing in the search leaves the failure page in place instead of
        // switching to a list.
        m_orders.reset();
        return;
    }
    // A new period's query shows its loading state until its orders come.
    if (!orders.hasValue() || orders.isLoading()) {
        m_pages->showLoading();
        m_orders.reset();
        return;
    }
    m_orders = orders.value();
    showList();
}

void OrdersTab::showList() {
    if (!m_orders) return;  // the search waits for the orders
    m_model.setRecords(OrderSearch::filter(*m_orders, m_search->text()));
    // Counted after the filter, so a search that matches nothing shows the same page as a period
    // without orders.
    m_pages->setCurrentIndex(m_model.rowCount() == 0 ? emptyPage : listPage);
}

void OrdersTab::setPeriod(OrdersPeriod period) {
    // The period must be one of kOrdersPeriods, as its position there is its index in the
    // drop-down.
    const auto it = std::find(kOrdersPeriods.begin(), kOrdersPeriods.end(), period);
    m_period->setCurrentIndex(int(it - kOrdersPeriods.begin()));
}

void OrdersTab::setCurrency(const QString& currency) {
    m_cards->setCurrency(currency);
    // The view is not told when a delegate's setting changes, so the visible cards are repainted
    // here.
    m_list->viewport()->update();
}

void OrdersTab::retranslate() {
    m_search->setPlaceholderText(i18n::tr("boutique_orders_search_hint"));
    for (size_t i = 0; i < kPeriodLabels.size(); ++i) m_period->setItemText(int(i), i18n::tr(kPeriodLabels[i]));
    m_empty->setText(i18n::tr("boutique_no_orders"));
    // Heights follow the texts of the new language.
    m_list->doItemsLayout();
}
