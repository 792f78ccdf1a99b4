/*
 * Runs the shop screen: a header with the add button, a tab bar and a stack of pages. Watches on
 * the providers push the salon, products and orders into the tabs, and the tabs answer with
 * signals that open a dialog or start a detached task on the database service. The products tab
 * lives as long as the screen, while the orders tab and its watcher are made and dropped by
 * showTab(). The salon held in m_salon decides the currency of both tabs and whether the product
 * form can open.
 */
#include "app/ui/shop/boutique_screen.h"

#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/providers/shop_providers.h"
#include "app/core/services/product_changes.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/shop/orders_tab.h"
#include "app/ui/shop/product_form_dialog.h"
#include "app/ui/shop/products_tab.h"
#include "app/ui/shop/return_order_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The product form's content is 480 wide, inside the dialog's margins.
constexpr int kProductFormWidth = 480 + 2 * 24;

}  // namespace

// The order matters: the tab bar is filled before its signal is connected, and the watches start
// last because their callbacks use m_products and m_salon.
BoutiqueScreen::BoutiqueScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("boutiqueScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                        QStringLiteral("boutiqueTitle"));
    header->addWidget(m_title, 1);
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("addProductButton"));
    m_add->setIcon(materialIcon(MaterialIcon::add, Qt::white, 20));
    m_add->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_add, ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, [this] { showProductForm(std::nullopt); });
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("boutiqueTabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    // The two tabs are added in the order of the Tab enum, whose values serve as their indexes.
    // Their texts come from retranslate().
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    column->addWidget(m_tabs);

    m_tabPages = new QStackedWidget;
    m_products = new ProductsTab;
    connect(m_products, &ProductsTab::editRequested, this, [this](const ProductModel& p) { showProductForm(p); });
    connect(m_products, &ProductsTab::deleteRequested, this,
            [this](const ProductModel& p) { async::detach(deleteProduct(p), "Deleting a product"); });
    connect(m_products, &ProductsTab::retryRequested, this, [this] { readAgain(m_container, ownerProductsProvider); });
    m_tabPages->addWidget(m_products);
    column->addWidget(m_tabPages, 1);
    // Connected only now because the first addTab() already changes the current index from -1 to
    // 0, and showTab() needs m_products and the page stack.
    connect(m_tabs, &QTabBar::currentChanged, this, &BoutiqueScreen::showTab);

    retranslate();
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
    m_watch.watch(ownerProductsProvider, [this](const auto& products) { m_products->showProducts(products); });
}

int BoutiqueScreen::currentTab() const { return m_tabs->currentIndex(); }

// Goes through the tab bar, whose signal runs showTab(). Choosing the tab already shown emits
// nothing, so an open orders tab is not built again.
void BoutiqueScreen::setCurrentTab(int tab) { m_tabs->setCurrentIndex(tab); }

// Null before the orders tab is first opened. The QPointer clears itself when the tab is deleted.
OrdersTab* BoutiqueScreen::orders() const { return m_orders; }

void BoutiqueScreen::showTab(int tab) {
    if (tab == productsTab) {
        // The products page comes forward first, then the watches end, and only then is the tab
        // given up for deletion, so no provider callback reaches a tab that is going away.
        m_tabPages->setCurrentWidget(m_products);
        // The orders tab is dropped, with its search and its watches, and made afresh next time.
        m_ordersWatch.reset();
        if (m_orders) m_orders->deleteLater();
        return;
    }
    // The tab bar signals changes only, so this point is reached when coming from the products
    // tab. An earlier orders tab still waiting for deletion is deleted all the same, although
    // m_orders now points to the new one.
    m_orders = new OrdersTab;
    // The currency is set before the orders are watched, so the list starts with the right one. If
    // the salon arrives later, showSalon() corrects it.
    m_orders->setCurrency(m_salon ? m_salon->currency() : CurrencyHelper::defaultCurrency);
    connect(m_orders, &OrdersTab::periodChosen, this,
            [this](OrdersPeriod period) { chooseOrdersPeriod(m_container, period); });
    connect(m_orders, &OrdersTab::moveRequested, this, [this](const OrderModel& order, const OrderMove& move) {
        // A return first needs the choice of products, so it has its own dialog; the other moves
        // go to moveOrder().
        if (move.kind == OrderMove::Kind::giveBack) showReturnDialog(order);
        else async::detach(moveOrder(order, move), "Moving an order");
    });
    connect(m_orders, &OrdersTab::retryRequested, this, [this] { readAgain(m_container, ownerOrdersProvider); });
    m_tabPages->addWidget(m_orders);
    m_tabPages->setCurrentWidget(m_orders);
    m_ordersWatch = std::make_unique<state::Watcher>(m_container, m_orders);
    // The callbacks hold this very tab rather than reading m_orders, which may be empty or name a
    // later tab. The plain pointer stays valid because m_ordersWatch is reset before the tab is
    // deleted.
    OrdersTab* orders = m_orders;
    m_ordersWatch->watch(ownerOrdersPeriodProvider, [orders](OrdersPeriod period) { orders->setPeriod(period); });
    m_ordersWatch->watch(ownerOrdersProvider, [orders](const auto& list) { orders->showOrders(list); });
}

void BoutiqueScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_tabs) {
        retranslate();
        m_products->retranslate();
        // With the products tab in front there may be no orders tab to tell.
        if (m_orders) m_orders->retranslate();
    }
    QWidget::changeEvent(event);
}

void BoutiqueScreen::retranslate() {
    m_title->setText(i18n::tr("boutique_title"));
    m_add->setText(i18n::tr("boutique_add_product"));
    m_tabs->setTabText(productsTab, i18n::tr("boutique_products"));
    m_tabs->setTabText(ordersTab, i18n::tr("boutique_orders"));
}

void BoutiqueScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    // A salon that failed before any value leaves the screen without one: the forms wait for a
    // salon and amounts show in the default currency.
    m_salon = salon.valueOr(std::nullopt);
    const QString currency = m_salon ? m_salon->currency() : CurrencyHelper::defaultCurrency;
    m_products->setCurrency(currency);
    if (m_orders) m_orders->setCurrency(currency);
}

// The salon's currency and id are copied when the form opens, so a salon that changes meanwhile
// does not alter a form already on screen. An empty product gives the title for a new one. Errors
// from saving pass through the save function to the dialog that called it.
void BoutiqueScreen::showProductForm(std::optional<ProductModel> product) {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const ProductForm form(m_salon->currency(), product);
    const QString salonId = m_salon->id();
    const ProductFormDialog::Save save = [db](ProductChanges::Save changes) -> QCoro::Task<> {
        QCoro::Task<> saving = ProductChanges::save(*db, std::move(changes));
        co_await std::move(saving);
    };
    const QString title = product ? i18n::tr("boutique_edit_product") : i18n::tr("boutique_new_product");
    const std::function<QWidget*(DialogHandle<>)> card = [form, salonId, save, title](DialogHandle<> handle) {
        auto* body = new ProductFormDialog(form, salonId, save, handle);
        return makePlainDialogFrame(title, body, body->footer());
    };
    async::detach(openDialog<std::monostate>(window(), kProductFormWidth, card), "Showing the product form");
}

// The product is taken by value because the caller's reference may be gone by the time the dialog
// is answered. The service is read before the first wait, so nothing after it needs the container.
// The list is not touched here: it is filled only by the watch on ownerProductsProvider.
QCoro::Task<> BoutiqueScreen::deleteProduct(ProductModel product) {
    QPointer<BoutiqueScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window(), i18n::tr("boutique_delete_confirm"),
                          i18n::tr("boutique_delete_desc", {{"name", product.name()}}), i18n::tr("common_cancel"),
                          i18n::tr("common_delete"), true);
    const std::optional<bool> confirmed = co_await std::move(asking);
    // Only a clear yes goes on: an empty answer and false both differ from true and end the task
    // here.
    if (confirmed != true) co_return;
    try {
        QCoro::Task<> deleting = db->deleteProduct(product.id());
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        // The screen may have been destroyed during the wait. The deletion runs regardless, but
        // its failure is shown only if the screen is still there.
        if (self) showFailure(e);
    }
}

// Only a cancellation asks first; other moves go straight to the database with the status the move
// carries. As in deleteProduct(), the arguments are copies and self guards the use of the screen
// after a wait.
QCoro::Task<> BoutiqueScreen::moveOrder(OrderModel order, OrderMove move) {
    QPointer<BoutiqueScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    if (move.kind == OrderMove::Kind::cancel) {
        // A cancelled order is final: nothing offers to move it again.
        QCoro::Task<std::optional<bool>> asking = showConfirmDialog(
            window(), i18n::tr("boutique_cancel_order_title"),
            i18n::tr("boutique_cancel_order_desc", {{"name", order.clientName()}}),
            i18n::tr("boutique_cancel_order_keep"), i18n::tr("boutique_cancel_order_confirm"), true);
        const std::optional<bool> confirmed = co_await std::move(asking);
        if (confirmed != true) co_return;
    }
    try {
        QCoro::Task<> moving = db->updateOrderStatus(order.id(), move.status);
        co_await std::move(moving);
    } catch (const std::exception& e) {
        if (self) showFailure(e);
    }
}

// The dialog returns the ids of the chosen products through confirm, and an error from the service
// travels back the same way. The order is copied into the card function, so the caller's reference
// need not last.
void BoutiqueScreen::showReturnDialog(const OrderModel& order) {
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString orderId = order.id();
    const ReturnOrderDialog::Confirm confirm = [db, orderId](QStringList productIds) -> QCoro::Task<> {
        QCoro::Task<> returning = db->markOrderReturned(orderId, std::move(productIds));
        co_await std::move(returning);
    };
    const std::function<QWidget*(DialogHandle<>)> card = [order, confirm](DialogHandle<> handle) {
        return new ReturnOrderDialog(order, confirm, async::Clock::instance(), handle);
    };
    async::detach(openDialog<std::monostate>(window(), ReturnOrderDialog::kWidth, card), "Showing the return dialog");
}

// Uses the screen's window, so a coroutine must check that the screen still exists before calling
// it.
void BoutiqueScreen::showFailure(const std::exception& error) {
    showFloatingMessage(window(), async::Clock::instance(),
                        i18n::tr("common_save_failed", {{"code", async::asCloudError(error).code()}}),
                        AppColors::danger);
}
