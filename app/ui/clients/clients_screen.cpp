/*
 * Builds the clients page and ties it to three providers: the chosen period, the owner's salon and
 * the client summaries. Summaries go into m_rows, from which refreshRows takes the rows for the
 * current tab, sort and search and hands them to m_model. The salon gives the currency and the
 * blacklist feed, which fills m_blacklistView on its own path. Tab, sort and search input changes
 * a member and calls refreshRows, while a period chip writes to its provider and is marked when
 * the watch answers. buildBody has to run before retranslate and the watches, since they use its
 * widgets unchecked.
 */
#include "app/ui/clients/clients_screen.h"

#include "app/core/providers/client_providers.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/whatsapp_link.h"
#include "app/ui/clients/blacklist_view.h"
#include "app/ui/clients/block_client_dialog.h"
#include "app/ui/clients/client_detail_dialog.h"
#include "app/ui/clients/client_table.h"
#include "app/ui/clients/client_table_model.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/chip.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/floating_message.h"
#include "app/ui/kit/load_pages.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/url_opener.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// LoadPages has pages of its own, such as the error page, so the body takes the first index after
// them.
enum Page { bodyPage = LoadPages::firstOwnPage };
// The values are the indexes in m_content, so buildBody has to insert the three pages in this
// order.
enum ContentPage { tablePage, emptyPage, blacklistPage };

struct PeriodChoice {
    ClientsPeriod period;
    const char* key;
};
// Position i here is the chip m_periods.at(i), so both must keep the same order and length.
constexpr std::array<PeriodChoice, 3> kPeriodChoices{{{ClientsPeriod::last6Months, i18n::key("clients_period_6m")},
                                                      {ClientsPeriod::lastYear, i18n::key("clients_period_1y")},
                                                      {ClientsPeriod::all, i18n::key("clients_period_all")}}};

struct TabChoice {
    ClientsTab tab;
    const char* key;
    MaterialIcon icon;
    // A fixed part of the chip's object name, so that the name does not change with the language.
    const char* name;
};
constexpr std::array<TabChoice, 3> kTabChoices{
    {{ClientsTab::app, i18n::key("clients_app"), MaterialIcon::smartphone, "app"},
     {ClientsTab::walkIn, i18n::key("clients_walkin"), MaterialIcon::language, "walkin"},
     {ClientsTab::blacklist, i18n::key("clients_blacklist"), MaterialIcon::block, "blacklist"}}};

struct SortChoice {
    ClientsSort sort;
    const char* key;
};
constexpr std::array<SortChoice, 4> kSortChoices{{{ClientsSort::revenue, i18n::key("clients_revenue")},
                                                  {ClientsSort::visits, i18n::key("clients_visits_count")},
                                                  {ClientsSort::recent, i18n::key("clients_last_visit")},
                                                  {ClientsSort::name, i18n::key("common_name")}}};

// An order missing from the table falls back to the first one, revenue.
const char* sortKey(ClientsSort sort) {
    for (const SortChoice& c : kSortChoices)
        if (c.sort == sort) return c.key;
    return kSortChoices.front().key;
}

// Whether a browser took the link is not reported.
void openChat(const QString& phone) { openUrl(whatsappChatUrl(phone)); }

QString errorText(const async::CloudError& error) {
    return i18n::tr("common_error") + QStringLiteral(" : ") + QString::fromUtf8(error.what());
}

}  // namespace

ClientsScreen::ClientsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("clientsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new LoadPages;
    outer->addWidget(m_pages);
    m_pages->errorView()->setObjectName(QStringLiteral("clientsError"));
    m_pages->offerRetry();
    connect(m_pages, &LoadPages::retryRequested, this,
            [this] { readAgain(m_container, ownerClientSummariesProvider); });
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("clientsBody"));
    buildBody(body);
    m_pages->insertWidget(bodyPage, body);
    // The chips, labels and menu entries were created without text and get their first one here;
    // the refreshRows inside also marks the starting tab.
    retranslate();

    m_watch.watch(clientsPeriodProvider, [this](ClientsPeriod period) {
        // The chips are marked from the provider's value, not from the click, so they also follow
        // a period set elsewhere.
        for (size_t i = 0; i < kPeriodChoices.size(); ++i)
            m_periods.at(i)->setSelected(kPeriodChoices.at(i).period == period);
    });
    m_watch.watch(ownerSalonProvider, [this](const auto& salon) { showSalon(salon); });
    m_watch.watch(ownerClientSummariesProvider, [this](const auto& summaries) { showSummaries(summaries); });
}

void ClientsScreen::buildBody(QWidget* body) {
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 28, 32, 24);
    column->setSpacing(0);

    m_title =
        makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong, QStringLiteral("clientsTitle"));
    column->addWidget(m_title);
    column->addSpacing(4);
    m_count = makeLabel(QString(), AppFonts::clients(14), AppColors::textSecondary, QStringLiteral("clientsCount"));
    column->addWidget(m_count);
    column->addSpacing(18);

    // The period chips, then the tab chips.
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_periodChips = new QWidget;
    auto* periodRow = new QHBoxLayout(m_periodChips);
    periodRow->setContentsMargins(0, 0, 16, 0);
    periodRow->setSpacing(8);
    for (size_t i = 0; i < kPeriodChoices.size(); ++i) {
        // The click handler copies its choice, as the loop's own is gone by the time of a click.
        const PeriodChoice choice = kPeriodChoices.at(i);
        auto* chip = new Chip(QString());
        // section keeps what follows the first dot: "a.b" gives "b".
        chip->setObjectName(QStringLiteral("periodChip_") + toString(choice.period).section(u'.', 1));
        connect(chip, &Chip::clicked, this, [this, choice] { m_container.set(clientsPeriodProvider, choice.period); });
        periodRow->addWidget(chip);
        m_periods.at(i) = chip;
    }
    chips->addWidget(m_periodChips);
    for (size_t i = 0; i < kTabChoices.size(); ++i) {
        const TabChoice choice = kTabChoices.at(i);
        auto* chip = new Chip(QString());
        chip->setObjectName(QStringLiteral("tabChip_") + QLatin1String(choice.name));
        chip->setIcon(materialIcon(choice.icon, AppColors::text, 16));
        chip->setAccent(AppColors::brandDeep);
        connect(chip, &Chip::clicked, this, [this, choice] { setTab(choice.tab); });
        chips->addWidget(chip);
        m_tabs.at(i) = chip;
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addSpacing(16);

    // The search field takes the width the sort menu leaves.
    m_searchRow = new QWidget;
    auto* searchRow = new QHBoxLayout(m_searchRow);
    searchRow->setContentsMargins(0, 0, 0, 16);
    searchRow->setSpacing(12);
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("clientsSearch"));
    m_searchField->setFont(AppFonts::clients(14));
    m_searchField->setMinimumHeight(42);
    m_searchField->addAction(materialIcon(MaterialIcon::search, AppColors::textMuted, 20), QLineEdit::LeadingPosition);
    // Runs on each change of the text and uses m_model and m_table, which are created further
    // down, so the text must not be set before they exist.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        refreshRows();
        // A search's results read from their first row, wherever the list was scrolled.
        m_table->scrollToTop();
    });
    searchRow->addWidget(m_searchField, 1);
    m_sortButton = new QToolButton;
    m_sortButton->setObjectName(QStringLiteral("clientsSort"));
    m_sortButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortButton->setIcon(materialIcon(MaterialIcon::sort, AppColors::text, 18));
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    m_sortButton->setCursor(Qt::PointingHandCursor);
    m_sortButton->setMinimumHeight(42);
    m_sortButton->setFont(AppFonts::clients(14, QFont::Medium));
    m_sortButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3;"
                                               " border-radius: 10px; padding: 0 14px; }"
                                               "QToolButton:hover { background: %4; }"
                                               "QToolButton::menu-indicator { image: none; width: 0; }")
                                    .arg(AppColors::card.name(), AppColors::text.name(), AppColors::borderStrong.name(),
                                         AppColors::hover.name()));
    auto* menu = new QMenu(m_sortButton);
    menu->setObjectName(QStringLiteral("clientsSortMenu"));
    // The group is exclusive by default, so checking one order unchecks the one before.
    auto* group = new QActionGroup(menu);
    for (const SortChoice& choice : kSortChoices) {
        QAction* action = menu->addAction(QString());
        action->setCheckable(true);
        action->setData(int(choice.sort));
        group->addAction(action);
        // triggered comes from the user's choice and not from setChecked, so the marks set by
        // showSort do not call setSort again.
        connect(action, &QAction::triggered, this, [this, sort = choice.sort] { setSort(sort); });
    }
    m_sortButton->setMenu(menu);
    searchRow->addWidget(m_sortButton);
    column->addWidget(m_searchRow);

    // The table in a card, its empty state, or the blacklist.
    m_content = new QStackedWidget;
    auto* card = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    // The model gets a function, not a moment, so last visits are counted from the time at which a
    // text is asked for.
    m_model = new ClientTableModel([this] { return now(); }, this);
    m_table = new ClientTable(m_model);
    connect(m_table, &ClientTable::clientClicked, this, &ClientsScreen::openClient);
    connect(m_table, &ClientTable::whatsappClicked, this, &openChat);
    cardLayout->addWidget(m_table);
    m_content->insertWidget(tablePage, card);

    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("clientsEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel;
    emptyIcon->setPixmap(materialPixmap(MaterialIcon::people, AppColors::borderStrong, 72));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    m_emptyText =
        makeLabel(QString(), AppFonts::clients(15), AppColors::textSecondary, QStringLiteral("clientsEmptyText"));
    emptyColumn->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_content->insertWidget(emptyPage, empty);

    m_blacklistView = new BlacklistView(BlacklistView::Actions{
        .add = [this] { openBlockDialog(); },
        .unblock = [this](BlacklistEntry entry) { return unblock(std::move(entry)); },
        .retry = [this] { readBlacklistAgain(); },
    });
    m_content->insertWidget(blacklistPage, m_blacklistView);
    column->addWidget(m_content, 1);
}

void ClientsScreen::showSummaries(const state::AsyncValue<QList<ClientSummaryModel>>& summaries) {
    // The error is tested first, so it wins over a value that may still be present.
    if (summaries.hasError()) {
        m_pages->errorView()->setMessage(errorText(*summaries.error()));
        m_pages->setCurrentIndex(LoadPages::errorPage);
        return;
    }
    // Only the first load has nothing to show; a reload keeps the table until the new list is in.
    if (!summaries.hasValue()) {
        m_pages->showLoading();
        return;
    }
    // The page is switched before the comparison below, so the body comes back after an error even
    // when the list is the one already shown.
    m_pages->setCurrentIndex(bodyPage);
    // A notice that brings the list already shown stops here: no lower-casing, no measuring, no
    // new rows.
    if (summaries.sharedValue() == m_shownSummaries) return;
    m_shownSummaries = summaries.sharedValue();
    m_rows.setSummaries(summaries.value());
    m_table->sizeColumnsFor(summaries.value());
    refreshRows();
}

// Sorts the salon's state into four cases: failed, loading, no salon, salon. Failed and no salon
// drop the feed and clear the id; with an empty id openBlockDialog opens nothing.
void ClientsScreen::showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon) {
    m_salon = salon.valueOr(std::nullopt);
    // With no salon in hand the totals are shown in the default currency.
    m_table->setCurrency(m_salon ? m_salon->currency() : CurrencyHelper::defaultCurrency);
    if (salon.hasError()) {
        m_blacklistFeed.cancel();
        m_blacklistSalonId.clear();
        m_blacklistView->showError(i18n::tr("common_error") + QStringLiteral(": ") +
                                   QString::fromUtf8(salon.error()->what()));
    } else if (!salon.hasValue()) {
        m_blacklistView->showLoading();
    } else if (!m_salon) {
        m_blacklistFeed.cancel();
        m_blacklistSalonId.clear();
        m_blacklistView->showNoSalon();
    } else {
        followBlacklist(m_salon->id());
    }
}

void ClientsScreen::followBlacklist(const QString& salonId) {
    // For the salon already followed, a running feed is kept rather than opened a second time.
    if (salonId == m_blacklistSalonId && m_blacklistFeed.active()) return;
    m_blacklistSalonId = salonId;
    // Until the document arrives the tab shows no entry; a failed read says so.
    m_blacklistView->showEntries({});
    m_blacklistFeed = m_blacklist.watch(salonId).subscribe(
        [this](const QList<BlacklistEntry>& entries) { m_blacklistView->showEntries(entries); },
        [this](const async::CloudError& error) {
            m_blacklistView->showError(ErrorView::failure(QString::fromUtf8(error.what())));
        });
}

// The blacklist can fail at two levels. If the salon itself could not be read, that read is
// repeated and showSalon goes on from there; otherwise the feed alone is opened again.
void ClientsScreen::readBlacklistAgain() {
    if (m_container.read(ownerSalonProvider).hasError()) {
        m_container.invalidate(ownerSalonProvider);
        return;
    }
    if (!m_salon) return;
    // Cancelled first, because followBlacklist returns at once for the same salon with an active
    // feed.
    m_blacklistFeed.cancel();
    followBlacklist(m_salon->id());
}

void ClientsScreen::setTab(ClientsTab tab) {
    m_tab = tab;
    refreshRows();
}

void ClientsScreen::setSort(ClientsSort sort) {
    m_sort = sort;
    showSort();
    refreshRows();
}

// Called on a new order and on a new language: it renames the button and the entries and moves the
// check mark.
void ClientsScreen::showSort() {
    m_sortButton->setText(i18n::tr(sortKey(m_sort)));
    const QList<QAction*> actions = m_sortButton->menu()->actions();
    for (QAction* action : actions) {
        const auto sort = static_cast<ClientsSort>(action->data().toInt());
        action->setText(i18n::tr(sortKey(sort)));
        action->setChecked(sort == m_sort);
    }
}

// Brings the page in line with m_tab, m_sort, m_search and m_rows. It takes no arguments and works
// from these members, so a caller has to set its member first.
void ClientsScreen::refreshRows() {
    const bool blacklist = m_tab == ClientsTab::blacklist;
    for (size_t i = 0; i < kTabChoices.size(); ++i) m_tabs.at(i)->setSelected(kTabChoices.at(i).tab == m_tab);
    m_count->setVisible(!blacklist);
    m_periodChips->setVisible(!blacklist);
    m_searchRow->setVisible(!blacklist);
    // The blacklist has its own feed and needs no rows. The search and the order stay in their
    // members and apply again on return to a client tab.
    if (blacklist) {
        m_content->setCurrentIndex(blacklistPage);
        return;
    }
    const QList<ClientSummaryModel> rows = m_rows.rows(m_tab, m_sort, m_search);
    m_model->setRecords(rows);
    // This counts what the tab and the search leave: 40 app clients of which 3 match give 3.
    m_count->setText(i18n::tr("clients_n_total", {{"count", QString::number(rows.size())}}));
    // A search that finds nothing reads differently from a tab without clients. A single space
    // counts as a search, as the text is not trimmed.
    m_emptyText->setText(
        i18n::tr(m_search.isEmpty() ? i18n::key("clients_no_clients") : i18n::key("clients_no_found")));
    m_content->setCurrentIndex(rows.isEmpty() ? emptyPage : tablePage);
}

void ClientsScreen::retranslate() {
    m_title->setText(i18n::tr("clients_title"));
    for (size_t i = 0; i < kPeriodChoices.size(); ++i) m_periods.at(i)->setText(i18n::tr(kPeriodChoices.at(i).key));
    for (size_t i = 0; i < kTabChoices.size(); ++i) m_tabs.at(i)->setText(i18n::tr(kTabChoices.at(i).key));
    m_searchField->setPlaceholderText(i18n::tr("clients_search"));
    showSort();
    m_model->retranslate();
    refreshRows();
}

void ClientsScreen::changeEvent(QEvent* event) {
    // Texts set in code do not follow a new language by themselves, so they are all set again.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// One source of time for the last visits, the client dialog and new blacklist entries.
QDateTime ClientsScreen::now() const { return async::Clock::instance().now(); }

void ClientsScreen::openClient(const ClientSummaryModel& summary) {
    ClientDetailDialog::Context context{.currency = m_model->currency(), .now = now(), .openChat = &openChat};
    // Nothing here waits for the dialog's task; detach lets it run on after the click handler has
    // returned.
    async::detach(ClientDetailDialog::show(window(), summary, std::move(context)), "client detail");
}

void ClientsScreen::openBlockDialog() {
    // Without an id there is no list to write to: the salon is not read yet, failed or absent.
    if (m_blacklistSalonId.isEmpty()) return;
    // The dialog may outlive the screen (a sign-out while it is open).
    BlockClientDialog::Block write = [self = QPointer<ClientsScreen>(this)](QString name, QString phone) {
        if (!self) throw async::CloudError(QStringLiteral("cancelled"), QStringLiteral("the clients screen is gone"));
        return self->block(std::move(name), std::move(phone));
    };
    async::detach(BlockClientDialog::show(window(), std::move(write)), "block dialog");
}

// The texts are taken by value because a coroutine can outlive its caller's arguments. A failed
// write is not caught here: it reaches whoever awaits the task.
QCoro::Task<> ClientsScreen::block(QString name, QString phone) {
    const BlacklistEntry entry = BlacklistEntry::create(name, phone, now());
    QCoro::Task<> write = m_blacklist.block(m_blacklistSalonId, entry);
    co_await std::move(write);
}

// Unlike block, it catches a failed write itself and shows it as a floating message, so the
// awaiting caller sees the task end normally.
QCoro::Task<> ClientsScreen::unblock(BlacklistEntry entry) {
    QPointer<ClientsScreen> self(this);
    std::optional<QString> failure;
    try {
        QCoro::Task<> write = m_blacklist.unblock(m_blacklistSalonId, std::move(entry));
        co_await std::move(write);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The screen can be destroyed during the wait, so self is tested before window() is used.
    if (self && failure)
        showFloatingMessage(window(), async::Clock::instance(),
                            i18n::tr("common_error") + QStringLiteral(" : ") + *failure, AppColors::danger);
}
