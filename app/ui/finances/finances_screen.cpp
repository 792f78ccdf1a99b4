/*
 * Shows one month of a salon's revenue, charges and net result, and lets charges be added and
 * deleted. The watched salon gives the id and currency, requestLoad() starts one load per month
 * shown, and loadData() fills m_revenue and m_charges, which showFigures() puts on screen. Adding
 * and deleting do not edit those members: they write to the database and then load the month
 * again. Loads and writes are coroutines that can outlast the screen or be overtaken, so each
 * checks a guarded pointer after a wait, and loads also compare a serial number.
 */
#include "app/ui/finances/finances_screen.h"

#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/core/services/database_service.h"
#include "app/core/services/month_finances.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/finances/charge_dialog.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/confirm_dialog.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/loading_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/stat_card.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The values are positions in the two stacks, so the pages must be inserted in this order.
enum Page { loadingPage, errorPage, bodyPage };
enum ListPage { emptyPage, listPage };

QPushButton* monthButton(const QString& name) {
    auto* button = new QPushButton;
    button->setObjectName(name);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// Starts on the current month by the device's local date. The widgets are built first and the
// salon is watched last, because the watch callback uses the pages, cards and list.
FinancesScreen::FinancesScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this),
      m_month(FinanceMonth::of(async::Clock::instance().now().toLocalTime().date())) {
    setObjectName(QStringLiteral("financesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 0);
    column->setSpacing(20);

    // The header, shown at all times.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong, QStringLiteral("financesTitle"));
    header->addWidget(m_title, 1);
    m_previous = monthButton(QStringLiteral("financesPrevious"));
    m_next = monthButton(QStringLiteral("financesNext"));
    m_monthLabel = makeLabel(QString(), AppFonts::text(15, QFont::DemiBold), AppColors::textStrong,
                             QStringLiteral("financesMonth"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setMinimumWidth(170);
    m_monthLabel->setFixedHeight(40);
    m_monthLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 10px;"
                                               " padding: 0 14px; }")
                                    .arg(AppColors::card.name(), AppColors::border.name()));
    header->addWidget(m_previous);
    header->addWidget(m_monthLabel);
    header->addWidget(m_next);
    column->addLayout(header);
    // The target month is worked out at the click, from the month shown then, so repeated clicks
    // keep moving.
    connect(m_previous, &QPushButton::clicked, this, [this] { stepMonth(m_month.previous()); });
    connect(m_next, &QPushButton::clicked, this, [this] { stepMonth(m_month.next()); });

    m_pages = new QStackedWidget;
    m_pages->insertWidget(loadingPage, new LoadingView);
    m_error = new ErrorView(QString());
    m_error->setObjectName(QStringLiteral("financesError"));
    m_error->offerRetry();
    m_error->retryButton()->setObjectName(QStringLiteral("financesRetry"));
    // loadData() sets m_loadedSalonId as it starts, so after a failed load of the figures the id
    // is there and the same load is repeated for the month shown.
    connect(m_error, &ErrorView::retryRequested, this, [this] {
        if (m_loadedSalonId) async::detach(loadData(*m_loadedSalonId), "finances retry");
        else m_container.invalidate(ownerSalonProvider);  // the salon itself could not be read
    });
    m_pages->insertWidget(errorPage, m_error);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("financesBody"));
    buildBody(body);
    scroll->setWidget(body);
    m_pages->insertWidget(bodyPage, scroll);
    m_pages->setCurrentIndex(loadingPage);
    column->addWidget(m_pages, 1);

    showMonth();
    m_watch.watch(ownerSalonProvider, [this](const state::AsyncValue<std::optional<SalonModel>>& salon) {
        // Without a salon's first value there are no figures to load: its failure is theirs.
        if (salon.hasError() && !salon.hasValue()) {
            m_error->setMessage(ErrorView::failure(salon.error()->message()));
            m_pages->setCurrentIndex(errorPage);
            return;
        }
        // A salon that reloads while its earlier value is still known does not bring back the
        // loading page.
        if (salon.isLoading() && !salon.hasValue()) m_pages->setCurrentIndex(loadingPage);
        // No salon arrives as nullopt: the default currency is shown and requestLoad() does
        // nothing.
        showSalon(salon.valueOr(std::nullopt));
    });
}

// Creates the widgets without their words. showFigures() sets those, so that a change of language
// can set them again.
void FinancesScreen::buildBody(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 28);
    column->setSpacing(16);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    // Icons, names and m_cards share one order: revenue, charges, net. showFigures() writes to the
    // cards by these positions.
    const std::array<std::pair<MaterialIcon, QColor>, 3> looks{{{MaterialIcon::trendingUp, AppColors::success},
                                                                {MaterialIcon::trendingDown, AppColors::danger},
                                                                {MaterialIcon::accountBalanceWallet, AppColors::success}}};
    const std::array<const char*, 3> names{"financesRevenueCard", "financesChargesCard", "financesNetCard"};
    for (size_t i = 0; i < m_cards.size(); ++i) {
        m_cards.at(i) = new StatCard(QString(), QString(), materialIcon(looks.at(i).first, looks.at(i).second),
                                     looks.at(i).second);
        m_cards.at(i)->setObjectName(QLatin1String(names.at(i)));
        // With the text width ignored and an equal stretch, the three cards stay equally wide even
        // when one amount is much longer.
        m_cards.at(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cards->addWidget(m_cards.at(i), 1);
    }
    column->addLayout(cards);
    column->addSpacing(8);

    auto* heading = new QHBoxLayout;
    m_chargesHeading =
        makeLabel(QString(), AppFonts::text(18, QFont::DemiBold), AppColors::textStrong, QStringLiteral("financesChargesHeading"));
    heading->addWidget(m_chargesHeading, 1);
    m_add = new QPushButton;
    m_add->setObjectName(QStringLiteral("financesAdd"));
    m_add->setIcon(materialIcon(MaterialIcon::add, Qt::white, 18));
    setButtonVariant(m_add, ButtonVariant::Primary);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, &FinancesScreen::openAddCharge);
    heading->addWidget(m_add);
    column->addLayout(heading);

    m_listPages = new QStackedWidget;
    auto* emptyCard = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    auto* emptyColumn = new QVBoxLayout(emptyCard);
    emptyColumn->setContentsMargins(24, 36, 24, 36);
    m_empty = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("financesEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_empty);
    m_listPages->insertWidget(emptyPage, emptyCard);
    auto* listCard = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    auto* listColumn = new QVBoxLayout(listCard);
    listColumn->setContentsMargins(1, 4, 1, 4);
    m_model = new ChargeListModel(this);
    m_list = new ChargeList(m_model);
    // confirmDelete() takes the charge by value, so its copy survives a reload that replaces the
    // model's records while the question is open.
    connect(m_list, &ChargeList::deleteClicked, this,
            [this](const ChargeModel& charge) { async::detach(confirmDelete(charge), "deleting a charge"); });
    listColumn->addWidget(m_list);
    m_listPages->insertWidget(listPage, listCard);
    // As tall as the page shown, not the tallest.
    connect(m_listPages, &QStackedWidget::currentChanged, m_listPages, [this] {
        // The stack leaves a page with the Ignored policy out of its size hint, so the hidden page
        // no longer sets the height.
        for (int i = 0; i < m_listPages->count(); ++i)
            m_listPages->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                                  i == m_listPages->currentIndex() ? QSizePolicy::Preferred
                                                                                   : QSizePolicy::Ignored);
        m_listPages->adjustSize();
    });
    column->addWidget(m_listPages);
    column->addStretch(1);
}

// Before a salon is known the default currency stands in, so the figures can be formatted at any
// time.
QString FinancesScreen::currency() const { return m_salon ? m_salon->currency() : CurrencyHelper::defaultCurrency; }

// Runs for each salon value that gets past the error check. The figures are redrawn each time, but
// the load is requested once per month shown.
void FinancesScreen::showSalon(const std::optional<SalonModel>& salon) {
    m_salon = salon;
    // A later salon value changes only the currency shown; the figures wait for the next load.
    showFigures();
    requestLoad();
}

// The flag lets one load through until stepMonth() clears it. With no salon it stays false, so the
// first salon to arrive starts the load. Retry, add and delete call loadData() directly and are
// not held back by it.
void FinancesScreen::requestLoad() {
    if (!m_salon || m_loadRequested) return;
    m_loadRequested = true;
    async::detach(loadData(m_salon->id()), "finances load");
}

// The id is taken by value because the coroutine needs it after the caller has returned, and
// because callers may pass the very member that is assigned below.
QCoro::Task<> FinancesScreen::loadData(QString salonId) {
    // Numbers the loads so that the latest one wins. If load 1 is waiting when the user steps to
    // the next month, load 2 begins; when load 1 ends, 1 is not 2 and its result is dropped, even
    // if it arrives last.
    const int serial = ++m_loadSerial;
    m_loadedSalonId = salonId;
    m_loading = true;
    m_pages->setCurrentIndex(loadingPage);
    QPointer<FinancesScreen> self(this);
    std::optional<MonthFinances> loaded;
    std::optional<QString> failure;
    try {
        // The month is read here, at the start of the load, so m_month must be set before
        // loadData() is called.
        QCoro::Task<MonthFinances> loading = loadMonthFinances(salonId, m_month);
        loaded = co_await std::move(loading);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // self comes first, since m_loadSerial belongs to the screen. An overtaken load leaves the
    // page alone too, as the newer load decides it.
    if (!self || serial != m_loadSerial) co_return;
    m_loading = false;
    if (failure) {
        m_error->setMessage(ErrorView::failure(*failure));
        m_pages->setCurrentIndex(errorPage);
        co_return;
    }
    // Both members are set before showFigures(), which works out the totals from the pair.
    m_revenue = loaded->revenue;
    m_charges = loaded->charges;
    // The figures are in place before the page is switched, so the body does not appear with the
    // previous month's numbers.
    showFigures();
    m_pages->setCurrentIndex(bodyPage);
}

// The order counts: the month is set before the load that reads it, and the flag is cleared or
// requestLoad() would return at once. Without a salon only the label changes, and the load follows
// once one arrives.
void FinancesScreen::stepMonth(FinanceMonth month) {
    m_month = month;
    m_loadRequested = false;
    showMonth();
    requestLoad();
}

// Depends on the layout direction and the default locale as well as on m_month, so changeEvent()
// calls it too.
void FinancesScreen::showMonth() {
    // Previous leads and next trails in either direction; the chevrons point that way.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_previous->setIcon(materialIcon(rtl ? MaterialIcon::chevronRight : MaterialIcon::chevronLeft, AppColors::text, 22));
    m_next->setIcon(materialIcon(rtl ? MaterialIcon::chevronLeft : MaterialIcon::chevronRight, AppColors::text, 22));
    m_monthLabel->setText(QLocale().toString(m_month.firstDay(), QStringLiteral("MMMM yyyy")));
}

// Writes everything that depends on the figures, the currency or the language, from members alone.
// It loads nothing, so it can be repeated at any time.
void FinancesScreen::showFigures() {
    const QString code = currency();
    const FinanceTotals totals = financeTotals(m_revenue, m_charges);
    m_cards[0]->setTexts(i18n::tr("finances_revenue"), CurrencyHelper::format(totals.revenue, code), std::nullopt);
    m_cards[1]->setTexts(i18n::tr("finances_charges"), CurrencyHelper::format(totals.charges, code), std::nullopt);
    m_cards[2]->setTexts(i18n::tr("finances_net_profit"), CurrencyHelper::format(totals.net, code), std::nullopt);
    // A net of exactly 0 counts as a success; the danger colour starts below it.
    const QColor net = totals.net >= 0 ? AppColors::success : AppColors::danger;
    m_cards[2]->setIcon(materialIcon(MaterialIcon::accountBalanceWallet, net), net);
    m_list->setCurrency(code);
    m_model->setRecords(m_charges);
    // The list is filled before its page is chosen, so the stack can take its height from the new
    // rows.
    m_listPages->setCurrentIndex(m_charges.isEmpty() ? emptyPage : listPage);
    m_title->setText(i18n::tr("finances_title"));
    m_chargesHeading->setText(i18n::tr("finances_charges"));
    m_add->setText(i18n::tr("common_add"));
    m_empty->setText(i18n::tr("finances_no_charges"));
    m_previous->setToolTip(i18n::tr("finances_previous_month"));
    m_next->setToolTip(i18n::tr("finances_next_month"));
}

// Does nothing until a first load has begun, as the charge needs a salon id.
void FinancesScreen::openAddCharge() {
    if (!m_loadedSalonId) return;
    QPointer<FinancesScreen> self(this);
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = *m_loadedSalonId;
    // The action may run when the screen has gone, so it holds a guarded pointer and its own share
    // of the database service instead of the raw this.
    ChargeDialog::Add add = [self, db, salonId](ChargeModel charge) {
        return addAndReload(self, db, salonId, std::move(charge));
    };
    // The dialog gets a copy of the month shown now, and the new charge is filed under that one.
    ChargeDialog::show(window(), {salonId, m_month, currency()}, std::move(add), async::Clock::instance());
}

// A function of its own, so that what the write needs lives in its frame, not in the dialog's
// action, which a closed dialog drops while the write runs.
QCoro::Task<> FinancesScreen::addAndReload(QPointer<FinancesScreen> self, std::shared_ptr<const DatabaseService> db,
                                           QString salonId, ChargeModel charge) {
    // No try here: a failed write passes through the co_await to the dialog, which shows the
    // reason, and the reload below is skipped.
    QCoro::Task<> adding = db->addCharge(std::move(charge));
    co_await std::move(adding);
    // The reload is not awaited, so the dialog can close as soon as the charge is stored. It loads
    // whatever month the screen shows by then.
    if (self) async::detach(self->loadData(salonId), "finances reload");
}

// Asks first, then deletes and reloads. The charge is a copy held for the whole run, across both
// waits.
QCoro::Task<> FinancesScreen::confirmDelete(ChargeModel charge) {
    if (m_list->isDeleting() || !m_loadedSalonId) co_return;
    QPointer<FinancesScreen> self(this);
    const QString text = i18n::tr("finances_delete_charge_text",
                                  {{"label", charge.label()}, {"amount", CurrencyHelper::format(charge.amount(), currency())}});
    QCoro::Task<std::optional<bool>> asking =
        showConfirmDialog(window(), i18n::tr("finances_delete_charge"), text, i18n::tr("common_cancel"),
                          i18n::tr("common_delete"), true);
    const std::optional<bool> answer = co_await std::move(asking);
    // Everything is tested again after the question, since the screen may have gone or another
    // delete may have begun meanwhile. An empty answer counts as no, like false.
    if (!self || answer != true || m_list->isDeleting()) co_return;
    // Greys the delete buttons of all rows and makes them ignore clicks, so a second delete cannot
    // start from the list during this one.
    m_list->setDeleting(true);
    // The local share keeps the service alive during the wait, even if the screen is destroyed.
    const std::shared_ptr<const DatabaseService> db = m_container.read(databaseServiceProvider);
    const QString salonId = *m_loadedSalonId;
    std::optional<QString> failure;
    try {
        QCoro::Task<> deleting = db->deleteCharge(charge.id());
        co_await std::move(deleting);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // Must come before m_list is used, which goes with the screen.
    if (!self) co_return;
    // Done ahead of the failure test, so the buttons work again whether or not the delete
    // succeeded.
    m_list->setDeleting(false);
    // After a failure the rows are left as they were and the reason appears as a message over the
    // window.
    if (failure) {
        showFloatingMessage(window(), async::Clock::instance(),
                            i18n::tr("common_error") + QStringLiteral(": ") + *failure, AppColors::danger);
        co_return;
    }
    // The row is not taken out by hand: the new load brings the list and the totals together.
    async::detach(loadData(salonId), "finances reload");
}

// Both events need both calls: a language brings new words and perhaps another direction, which
// swaps the chevrons. The figures are formatted again from the members, without a load.
void FinancesScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        showMonth();
        showFigures();
    }
    QWidget::changeEvent(event);
}
