/*
 * Builds the stock page once, then lets three watches fill it: the salon sets the currency and
 * enables adding, the items choose between the loading, error, empty and grid views, and the
 * products feed the shop section below. User actions run the other way, as detached coroutines
 * that write through the database service. They don't touch the shown list; it changes when the
 * items' watch delivers again.
 */
#include "app/ui/stock/inventory_screen.h"

#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/providers/shop_providers.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/services/catalogue_look.h"
#include "app/ui/stock/boutique_stock_section.h"
#include "app/ui/stock/inventory_add_dialog.h"
#include "app/ui/stock/inventory_card_delegate.h"
#include "app/ui/stock/inventory_grid_view.h"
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
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The values are indexes into m_pages, so the constructor has to add the widgets in this order,
// the grid last.
enum Page { loadingPage = 0, errorPage = 1, emptyPage = 2, gridPage = 3 };

// The page's side margins; the cards of the grid fill the width between them.
constexpr int kMargin = 32;

}  // namespace

InventoryScreen::InventoryScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("inventoryScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = CatalogueLook::scrollArea(Qt::Vertical);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("inventoryPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kMargin, 28, kMargin, 24);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                        QStringLiteral("inventoryTitle"));
    header->addWidget(m_title, 1);
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("addItemButton"));
    m_add->setIcon(materialIcon(MaterialIcon::add, Qt::white, 20));
    m_add->setCursor(Qt::PointingHandCursor);
    setButtonVariant(m_add, ButtonVariant::Primary);
    connect(m_add, &QPushButton::clicked, this, &InventoryScreen::showAddItem);
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // One of these shows at a time, in the page's flow: the grid is as tall as its rows.
    m_pages = {new LoadingView, m_error = new ErrorView(QString()),
               CatalogueLook::emptyState(MaterialIcon::inventory2, QString(), QStringLiteral("noStockItems"))};
    // The label is found by the object name it gets in CatalogueLook::emptyState; the two have to
    // match, because retranslate() uses the pointer untested.
    m_empty = m_pages[emptyPage]->findChild<QLabel*>(QStringLiteral("emptyText"));
    m_error->offerRetry();
    // The retry only has the provider read again; its result arrives through the watch and
    // showItems(), which also replaces the error view.
    connect(m_error, &ErrorView::retryRequested, this, [this] { readAgain(m_container, ownerInventoryProvider); });
    m_cards = new InventoryCardDelegate(this);
    m_grid = new InventoryGridView(m_cards);
    m_grid->setObjectName(QStringLiteral("inventoryGrid"));
    m_grid->setModel(&m_items);
    connect(m_cards, &InventoryCardDelegate::stepRequested, this, [this](const InventoryModel& item, int step) {
        async::detach(stepQuantity(item, step), "Stepping a stock quantity");
    });
    m_pages.append(m_grid);
    for (QWidget* shown : m_pages) column->addWidget(shown);
    // Comes after the views have joined the page's layout, which gives them a parent: a widget
    // shown without one would open as a window of its own.
    showPage(loadingPage);

    m_shopStock = new BoutiqueStockSection;
    column->addWidget(m_shopStock);
    // Takes up the spare height, so that short content stays at the top of the page.
    column->addStretch(1);
    scroll->setWidget(page);

    retranslate();
    // The watches come last, because their callbacks use the cards, the grid, the views and the
    // shop section, which must exist by the first call.
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
    m_watch.watch(ownerInventoryProvider, [this](const auto& items) { showItems(items); });
    m_watch.watch(ownerProductsProvider, [this](const auto& products) { showProducts(products); });
}

void InventoryScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_title) {
        retranslate();
        m_shopStock->retranslate();
        // The cards hold no translated text between paints, so a repaint is enough to change their
        // language.
        m_grid->viewport()->update();
    }
    QWidget::changeEvent(event);
}

void InventoryScreen::retranslate() {
    m_title->setText(i18n::tr("inventory_title"));
    m_add->setText(i18n::tr("common_add"));
    m_empty->setText(i18n::tr("inventory_no_products"));
}

void InventoryScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    // A salon that failed before any value leaves the screen without one: the add button and
    // prices wait for a salon instead of failing.
    m_salon = salon.valueOr(std::nullopt);
    m_cards->setCurrency(m_salon ? m_salon->currency() : CurrencyHelper::defaultCurrency);
    m_grid->viewport()->update();
}

// An error wins even when an earlier list is still held. A held list stays on show during a
// reload, since loading is not tested here. The records go in before the page is chosen, because
// the choice reads the model's row count.
void InventoryScreen::showItems(const state::AsyncValue<QList<InventoryModel>>& items) {
    if (items.hasError()) {
        m_error->setMessage(ErrorView::failure(items.error()->message()));
        showPage(errorPage);
        return;
    }
    if (!items.hasValue()) {
        showPage(loadingPage);
        return;
    }
    m_items.setRecords(items.value());
    showPage(m_items.rowCount() == 0 ? emptyPage : gridPage);
}

// A hidden widget takes no room in the layout, so the chosen view moves up under the header. The
// shop section is not in m_pages and stays visible below.
void InventoryScreen::showPage(int page) {
    for (int i = 0; i < m_pages.size(); ++i) m_pages.at(i)->setVisible(i == page);
}

// With no value the summary is cleared; with a value that is still reloading the last summary
// stays, so it does not flicker; otherwise it is computed again from the products.
void InventoryScreen::showProducts(const state::AsyncValue<QList<ProductModel>>& products) {
    if (!products.hasValue() || products.isLoading()) {
        if (!products.hasValue()) m_shopStock->setSummary(std::nullopt);
        return;
    }
    m_shopStock->setSummary(ShopStockSummary::of(products.value()));
}

void InventoryScreen::showAddItem() {
    if (!m_salon) return;
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    // A coroutine lambda reaches its captures through the closure, not through its own frame, so
    // the function object must live until the task ends. The captured pointer keeps the database
    // service alive for as long.
    const InventoryAddDialog::Add add = [db](InventoryModel item) -> QCoro::Task<> {
        QCoro::Task<> adding = db->addInventoryItem(std::move(item));
        co_await std::move(adding);
    };
    const QString salonId = m_salon->id();
    const QString currency = m_salon->currency();
    async::Clock& clock = async::Clock::instance();
    // The dialog runs detached from this call, so the salon's id and currency are copied: a salon
    // that changes meanwhile does not alter an open dialog. The clock is captured as the object
    // instance() returned, not as a local.
    const std::function<QWidget*(DialogHandle<>)> body = [salonId, currency, add, &clock](DialogHandle<> handle) {
        return new InventoryAddDialog(salonId, currency, add, clock, handle);
    };
    async::detach(showDesktopDialog<>(window(), i18n::tr("inventory_add_product"), body), "Showing the stock dialog");
}

// Takes the item by value, because the signal's reference points into the model, whose records may
// be replaced while the write is awaited. The database pointer is held in the coroutine for the
// same span.
QCoro::Task<> InventoryScreen::stepQuantity(InventoryModel item, int step) {
    QPointer<InventoryScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    try {
        QCoro::Task<bool> stepping = db->stepInventoryQuantity(item.id(), step);
        co_await std::move(stepping);
    } catch (const std::exception& e) {
        // The screen may have been destroyed during the wait; window() would then be called on a
        // dead object, so the failure is dropped instead.
        if (self)
            showFloatingMessage(window(), async::Clock::instance(),
                                i18n::tr("common_save_failed", {{"code", async::asCloudError(e).code()}}),
                                AppColors::danger);
    }
}
