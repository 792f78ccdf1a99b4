/*
 * Builds the statistics page once and then rewrites all its contents whenever an input changes.
 * The salon, the appointments and the orders are each watched; a callback stores the value and the
 * failure, then calls refresh, which computes the figures anew and sets texts, lists and
 * visibility from them. The period goes the other way round: a chip writes it to the container,
 * and the chips are marked from what the container reports. A change of language runs the same
 * refresh, so no widget needs a text when it is built.
 */
#include "app/ui/statistics/statistics_screen.h"

#include "app/core/providers/salon_providers.h"
#include "app/core/providers/shop_providers.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/statistics_providers.h"
#include "app/core/services/failure_text.h"
#include "app/core/services/translate.h"
#include "app/core/utils/currency_helper.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/kit/stat_card.h"
#include "app/ui/statistics/statistics_rows.h"
#include "app/ui/statistics/stats_card.h"
#include "app/ui/statistics/stats_list_dialog.h"
#include "app/ui/statistics/stats_parts.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QColor kBrand{0x55, 0x81, 0x48};
constexpr QColor kPreviousGrey{0x94, 0xA3, 0xB8};
constexpr QColor kAmber{0xF5, 0x9E, 0x0B};
constexpr QColor kPurple{0x93, 0x33, 0xEA};
constexpr int kFewRows = 5;   // services and new clients
constexpr int kManyRows = 8;  // the other lists
// The dialog limit given for the client lists and the products; services and team pass none.
constexpr int kDialogCap = 50;
constexpr int kFourCardsWidth = 940;

// Holds the key and not the text, so that refresh can translate it again after a change of
// language.
struct PeriodChoice {
    StatisticsPeriod period;
    const char* key;
};
// The order is that of the chips on the page. An index here is also the index in m_periods, so the
// two must have the same length.
constexpr std::array<PeriodChoice, 5> kPeriodChoices{{
    {StatisticsPeriod::currentWeek, i18n::key("statistics_period_current_week")},
    {StatisticsPeriod::currentMonth, i18n::key("statistics_period_current_month")},
    {StatisticsPeriod::last3Months, i18n::key("statistics_period_3m")},
    {StatisticsPeriod::last6Months, i18n::key("statistics_period_6m")},
    {StatisticsPeriod::lastYear, i18n::key("statistics_period_1y")},
}};

// Two cards side by side, tops aligned, sharing the row's width equally.
QHBoxLayout* cardRow(std::initializer_list<QWidget*> cards) {
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    for (QWidget* card : cards) {
        // With the size hint ignored only the equal stretch counts; otherwise a card with long
        // texts would take more than its half. A hidden card leaves its share to its neighbour.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(card, 1, Qt::AlignTop);
    }
    return row;
}

// A figure made from a value that failed.
const QString kNoFigure = QStringLiteral("—");

}  // namespace

StatisticsScreen::StatisticsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("statisticsScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("statsScroll"));
    // The page follows the width of the view, so it scrolls only downwards and the rows of cards
    // can share that width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("statsPage"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, AppColors::pageBackground);
    page->setPalette(palette);
    // Has to come before the watches and the first refresh, since their code writes to the widgets
    // made here.
    buildPage(page);
    scroll->setWidget(page);

    // Each chip is compared with the reported period, so the former choice is unmarked in the same
    // pass, and a period set from elsewhere is shown too.
    m_watch.watch(statisticsPeriodProvider, [this](StatisticsPeriod period) {
        for (size_t i = 0; i < kPeriodChoices.size(); ++i) m_periods.at(i)->setChosen(kPeriodChoices.at(i).period == period);
    });
    // Logs a failure only when the input had none before: failed, failed, read, failed gives two
    // log entries. The error is stored in every case, so a good read clears the old one.
    const auto noteFailure = [this](Input input, const std::optional<async::CloudError>& error, const char* what) {
        if (error && !m_failures.at(input)) failure_text::log(QStringLiteral("Statistics"), QLatin1String(what), *error);
        m_failures.at(input) = error;
    };
    // As in the two watches below, the failure is noted before refresh, which reads m_failures to
    // choose between a figure and a dash.
    m_watch.watch(ownerSalonProvider, [this, noteFailure](const auto& salon) {
        m_salon = salon.valueOr(std::nullopt);
        noteFailure(Input::salon, salon.error(), "reading the salon");
        refresh();
    });
    m_watch.watch(ownerStatisticsAppointmentsProvider, [this, noteFailure](const auto& appointments) {
        // Without a value the list counts as empty. Figures made from it alone would look like a
        // period with no bookings, which is why the failure is kept beside it.
        m_appointments = appointments.valueOr({});
        noteFailure(Input::appointments, appointments.error(), "reading the appointments");
        refresh();
    });
    m_watch.watch(ownerOrdersProvider, [this, noteFailure](const auto& orders) {
        m_orders = orders.valueOr({});
        noteFailure(Input::orders, orders.error(), "reading the orders");
        refresh();
    });
    // The labels are built with empty texts; this gives the page its words whatever the watches
    // have delivered so far.
    refresh();
}

// Creates every widget in the order it stands on the page, from top to bottom. Widgets are made
// without a parent and get one through the layout they are added to, as the column is already
// installed on the page. Texts and visibility that depend on data are left to refresh.
void StatisticsScreen::buildPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(20);

    m_title = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong, QStringLiteral("statsTitle"));
    column->addWidget(m_title);
    // Starts hidden and is shown by showFailures once there is something to say.
    m_error = new ErrorView(QString());
    m_error->setObjectName(QStringLiteral("statsError"));
    m_error->offerRetry();
    connect(m_error, &ErrorView::retryRequested, this, &StatisticsScreen::readFailedAgain);
    m_error->hide();
    column->addWidget(m_error);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (size_t i = 0; i < kPeriodChoices.size(); ++i) {
        // Copied into the click handler below, which runs long after this loop has ended.
        const PeriodChoice choice = kPeriodChoices.at(i);
        auto* chip = new PeriodChip;
        // Takes what follows the first point of the period's text: "a.b" would give statsPeriod_b.
        chip->setObjectName(QStringLiteral("statsPeriod_") + toString(choice.period).section(u'.', 1));
        // Only writes the period; the mark on the chip comes back through the watch in the
        // constructor.
        connect(chip, &PeriodChip::clicked, this, [this, choice] { m_container.set(statisticsPeriodProvider, choice.period); });
        chips->addWidget(chip);
        m_periods.at(i) = chip;
    }
    chips->addStretch(1);
    column->addLayout(chips);

    m_cardGrid = new QGridLayout;
    m_cardGrid->setSpacing(16);
    // The looks, the names and the texts set in refresh all go by the same index: revenue, average
    // ticket, appointments, upcoming. Moving a card means changing all three.
    const std::array<std::pair<MaterialIcon, QColor>, 4> looks{{{MaterialIcon::payments, AppColors::success},
                                                                {MaterialIcon::receipt, AppColors::info},
                                                                {MaterialIcon::eventNote, kBrand},
                                                                {MaterialIcon::schedule, AppColors::warning}}};
    const std::array<const char*, 4> cardNames{"statsRevenueCard", "statsTicketCard", "statsAppointmentsCard",
                                               "statsUpcomingCard"};
    for (size_t i = 0; i < m_cards.size(); ++i) {
        m_cards.at(i) = new StatCard(QString(), QString(), materialIcon(looks.at(i).first, looks.at(i).second),
                                     looks.at(i).second);
        m_cards.at(i)->setObjectName(QLatin1String(cardNames.at(i)));
        m_cards.at(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // Puts the cards into the grid in a single row for now; resizeEvent chooses the columns once
    // the page has a width.
    arrangeCards(int(m_cards.size()));
    column->addLayout(m_cardGrid);

    // The month's comparison.
    m_comparison = new StatsCard(QStringLiteral("statsComparison"));
    m_thisMonth = new CompareRow(kBrand, QStringLiteral("statsThisMonth"));
    m_previousMonth = new CompareRow(kPreviousGrey, QStringLiteral("statsPreviousMonth"));
    m_comparison->body()->addWidget(m_thisMonth);
    m_comparison->body()->addWidget(m_previousMonth);
    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::border.name()));
    m_comparison->body()->addWidget(divider);
    auto* evolution = new QHBoxLayout;
    m_evolution = makeLabel(QString(), AppFonts::text(13, QFont::Medium), AppColors::text, QStringLiteral("statsEvolution"));
    evolution->addWidget(m_evolution, 1);
    m_change = new ChangePill;
    evolution->addWidget(m_change);
    m_comparison->body()->addLayout(evolution);
    m_services = makeRankedCard(QStringLiteral("statsServices"));
    column->addLayout(cardRow({m_comparison, m_services.card}));

    // The reviews and the new clients.
    m_reviews = new StatsCard(QStringLiteral("statsReviews"));
    auto* rating = new QHBoxLayout;
    rating->setSpacing(10);
    auto* star = new QLabel;
    star->setPixmap(materialPixmap(MaterialIcon::star, kAmber, 40));
    rating->addWidget(star);
    m_rating = makeLabel(QString(), AppFonts::text(30, QFont::Bold), AppColors::textStrong, QStringLiteral("statsRating"));
    rating->addWidget(m_rating);
    m_reviewCount = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("statsReviewCount"));
    rating->addWidget(m_reviewCount, 1);
    m_reviews->body()->addLayout(rating);
    // A widget of its own around the icon, the count and the label, so that refresh can hide all
    // three at once when there are no new clients.
    m_newHeader = new QWidget;
    auto* newRow = new QHBoxLayout(m_newHeader);
    newRow->setContentsMargins(0, 0, 0, 0);
    newRow->setSpacing(10);
    auto* newIcon = new QLabel;
    newIcon->setPixmap(materialPixmap(MaterialIcon::personAdd, AppColors::success, 28));
    newRow->addWidget(newIcon);
    m_newCount = makeLabel(QString(), AppFonts::text(28, QFont::Bold), AppColors::textStrong, QStringLiteral("statsNewCount"));
    newRow->addWidget(m_newCount);
    m_newLabel = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("statsNewLabel"));
    newRow->addWidget(m_newLabel, 1);
    m_newClients = makeRankedCard(QStringLiteral("statsNewClients"), m_newHeader);
    column->addLayout(cardRow({m_reviews, m_newClients.card}));

    // The best and the returning clients.
    m_topClients = makeRankedCard(QStringLiteral("statsTopClients"));
    m_recurringHeader = new QWidget;
    m_recurringHeader->setObjectName(QStringLiteral("statsRecurringHeader"));
    m_recurringHeader->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the background and the rounded corners to this strip; a
    // rule without one would apply to the labels inside it as well.
    m_recurringHeader->setStyleSheet(
        QStringLiteral("#statsRecurringHeader { background: %1; border-radius: 10px; }").arg(AppColors::brandTint.name()));
    auto* loyalRow = new QHBoxLayout(m_recurringHeader);
    loyalRow->setContentsMargins(12, 10, 12, 10);
    loyalRow->setSpacing(8);
    auto* repeat = new QLabel;
    repeat->setPixmap(materialPixmap(MaterialIcon::repeat, AppColors::brand, 20));
    loyalRow->addWidget(repeat);
    m_loyal = makeLabel(QString(), AppFonts::text(13, QFont::Medium), AppColors::brandDeep, QStringLiteral("statsLoyal"));
    loyalRow->addWidget(m_loyal, 1);
    m_share = makeLabel(QString(), AppFonts::text(16, QFont::Bold), AppColors::brandDeep, QStringLiteral("statsShare"));
    loyalRow->addWidget(m_share);
    m_recurring = makeRankedCard(QStringLiteral("statsRecurring"), m_recurringHeader);
    column->addLayout(cardRow({m_topClients.card, m_recurring.card}));

    // The team and the shop.
    m_team = makeRankedCard(QStringLiteral("statsTeam"));
    m_shop = new StatsCard(QStringLiteral("statsShop"));
    // This label and m_shopFigures share the card's body, and refresh shows exactly one of them,
    // depending on whether there are orders.
    m_noOrders = makeLabel(QString(), AppFonts::text(13), AppColors::textMuted, QStringLiteral("statsNoOrders"));
    m_shop->body()->addWidget(m_noOrders);
    m_shopFigures = new QWidget;
    auto* shopColumn = new QVBoxLayout(m_shopFigures);
    shopColumn->setContentsMargins(0, 0, 0, 0);
    shopColumn->setSpacing(10);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    const std::array<const char*, 3> tileNames{"statsShopRevenue", "statsShopOrders", "statsShopPending"};
    for (size_t i = 0; i < m_shopTiles.size(); ++i) {
        m_shopTiles.at(i) = new ShopTile(QLatin1String(tileNames.at(i)));
        m_shopTiles.at(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tiles->addWidget(m_shopTiles.at(i), 1);
    }
    // The first two tiles keep their colours for good. The third gets its own in refresh, because
    // they depend on how many orders are pending.
    m_shopTiles[0]->setColours(AppColors::withAlpha(kPurple, 0.08), kPurple);
    m_shopTiles[1]->setColours(AppColors::brandTint, AppColors::brandDeep);
    shopColumn->addLayout(tiles);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(10);
    m_pickup = new DeliveryBadge(MaterialIcon::store, QStringLiteral("statsPickup"));
    m_delivery = new DeliveryBadge(MaterialIcon::localShipping, QStringLiteral("statsDelivery"));
    badges->addWidget(m_pickup, 1);
    badges->addWidget(m_delivery, 1);
    shopColumn->addLayout(badges);
    m_shop->body()->addWidget(m_shopFigures);
    column->addLayout(cardRow({m_team.card, m_shop}));

    m_products = makeRankedCard(QStringLiteral("statsProducts"));
    column->addWidget(m_products.card);
    // Takes up spare height at the bottom, so that a tall window does not pull the cards apart.
    column->addStretch(1);
}

// The card's body holds the optional header, the list and the text for an empty list, in that
// order; showRanked later shows either the list or the text. The result is a set of plain
// pointers: the model belongs to the screen, and the widgets to the card they sit in.
StatisticsScreen::RankedCard StatisticsScreen::makeRankedCard(const QString& name, QWidget* header) {
    RankedCard ranked;
    ranked.card = new StatsCard(name);
    if (header) ranked.card->body()->addWidget(header);
    ranked.model = new RankedRowModel(this);
    ranked.list = new FullHeightListView;
    ranked.list->setObjectName(name + QStringLiteral("List"));
    ranked.list->setModel(ranked.model);
    // Without ranks, so the rows may have bars. The delegate is a child of its list because a view
    // does not take ownership of the delegate it is given.
    ranked.list->setItemDelegate(new RankedRowDelegate(false, ranked.list));
    ranked.card->body()->addWidget(ranked.list);
    ranked.empty = makeLabel(QString(), AppFonts::text(13), AppColors::textMuted, name + QStringLiteral("Empty"));
    ranked.card->body()->addWidget(ranked.empty);
    return ranked;
}

// Fills one ranked card from the full list of rows: the first ones go into the card, and where the
// shape calls for it an action opens a dialog with more. It runs on each refresh and sets every
// part again, so nothing of an earlier list stays behind.
void StatisticsScreen::showRanked(RankedCard& ranked, const char* titleKey, const char* emptyKey,
                                  const QList<RankedRow>& rows, int cardLimit, std::optional<int> dialogLimit,
                                  bool countInTitle, const std::optional<async::CloudError>& failure) {
    const RankedListShape shape = rankedListShape(int(rows.size()), cardLimit, dialogLimit);
    const QString title = i18n::tr(titleKey);
    ranked.card->setTitle(title);
    // mid copes with a list shorter than asked for: with cardRows at 5, twelve rows give the first
    // five and three rows give all three.
    ranked.model->setRecords(rows.mid(0, shape.cardRows));
    ranked.list->setVisible(!rows.isEmpty());
    ranked.empty->setVisible(rows.isEmpty());
    // After a failed read the reason is given in place of the "nothing here" text, which would
    // claim that the list is known to be empty.
    ranked.empty->setText(failure ? failure_text::sentence(*failure) : i18n::tr(emptyKey));
    if (!shape.seeMore) {
        // The last refresh may have had a longer list; its action would still open those old rows.
        ranked.card->setAction({});
        return;
    }
    const QString dialogTitle =
        countInTitle ? title + QStringLiteral(" (") + QString::number(rows.size()) + u')' : title;
    const QList<RankedRow> dialogRows = rows.mid(0, shape.dialogRows);
    // The rows are captured by value, so the dialog shows the list as it was at the last refresh
    // and does not depend on this method's arguments. The title was translated here too, and each
    // refresh replaces the action along with both.
    ranked.card->setAction([this, dialogTitle, dialogRows] {
        async::detach(showStatsListDialog(window(), dialogTitle, dialogRows), "statistics list");
    });
}

// The one place where data becomes display. It relies only on the stored inputs and failures, so
// it can run at any time after buildPage and as often as needed.
void StatisticsScreen::refresh() {
    m_figures = computeStatisticsFigures(m_appointments, m_orders, m_salon, statisticsToday(m_salon));
    const StatisticsFigures& f = m_figures;
    const std::optional<async::CloudError>& appointmentsFailure = m_failures.at(Input::appointments);
    const std::optional<async::CloudError>& ordersFailure = m_failures.at(Input::orders);
    const auto money = [&f](double amount) { return CurrencyHelper::format(amount, f.currency); };
    // The figures made from the appointments read "—" while their read has failed, not 0.
    const auto bookedMoney = [&](double amount) { return appointmentsFailure ? kNoFigure : money(amount); };
    const auto booked = [&](int count) { return appointmentsFailure ? kNoFigure : QString::number(count); };
    // Joins the failures of all three inputs at the top of the page; the cards below deal with
    // their own.
    showFailures();

    m_title->setText(i18n::tr("stats_title"));
    for (size_t i = 0; i < kPeriodChoices.size(); ++i) m_periods.at(i)->setText(i18n::tr(kPeriodChoices.at(i).key));
    // A new text can change the width a chip asks for, and this makes the layout ask again.
    for (PeriodChip* chip : m_periods) chip->updateGeometry();

    m_cards[0]->setTexts(i18n::tr("stats_total_revenue"), bookedMoney(f.totalRevenue), std::nullopt);
    m_cards[1]->setTexts(i18n::tr("stats_avg_ticket"), bookedMoney(f.averageTicket), std::nullopt);
    // The line of completed and cancelled counts is dropped after a failed read, since it would
    // otherwise state two counts nobody has read.
    m_cards[2]->setTexts(i18n::tr("stats_total_appointments"), booked(f.appointmentCount),
                         appointmentsFailure
                             ? std::nullopt
                             : std::optional(i18n::tr("stats_n_completed", {{"n", QString::number(f.completedCount)}}) +
                                             QStringLiteral(" · ") +
                                             i18n::tr("stats_n_cancelled", {{"n", QString::number(f.cancelledCount)}})));
    m_cards[3]->setTexts(i18n::tr("stats_upcoming"), booked(f.upcomingCount), std::nullopt);

    m_comparison->setTitle(i18n::tr("stats_monthly_comparison"));
    // Starts with the space that parts it from the count before it.
    const QString rdv = u' ' + i18n::tr("stats_rdv");
    m_thisMonth->setTexts(i18n::tr("stats_this_month"), bookedMoney(f.monthRevenue), booked(f.monthCount) + rdv);
    m_previousMonth->setTexts(i18n::tr("stats_previous_month"), bookedMoney(f.previousRevenue),
                              booked(f.previousCount) + rdv);
    m_evolution->setText(i18n::tr("stats_evolution"));
    // After a failed read no change is passed on, even if the figures hold one.
    m_change->setIndicator(changeIndicator(appointmentsFailure ? std::nullopt : f.change));

    using namespace statistics_rows;
    // Each list is given the failure of the read it is made from: the appointments for this one
    // and the next four, the orders for the products.
    showRanked(m_services, "stats_popular_services", "stats_no_data", services(f), kFewRows, std::nullopt, false,
               appointmentsFailure);

    // Without a salon there is no rating: the new clients take the whole row.
    m_reviews->setVisible(f.rating.has_value());
    m_reviews->setTitle(i18n::tr("stats_reviews"));
    // The card is hidden when there is no rating, so the 0 is not seen; it only avoids reading an
    // absent value. The review count below works the same way.
    m_rating->setText(ratingText(f.rating.value_or(0)));
    m_reviewCount->setText(i18n::tr("stats_n_reviews", {{"n", QString::number(f.reviewCount.value_or(0))}}));
    // Taken from the whole list, so the header can say 12 while the card shows the first few.
    const int newCount = int(f.newClients.size());
    // With none, the header gives way to the empty text instead of standing above it with a 0.
    m_newHeader->setVisible(newCount > 0);
    m_newCount->setText(QString::number(newCount));
    m_newLabel->setText(countText(i18n::key("stats_n_new_clients_one"), i18n::key("stats_n_new_clients"), newCount));
    showRanked(m_newClients, "stats_new_clients", "stats_no_new_clients", newClients(f), kFewRows, kDialogCap, true,
               appointmentsFailure);

    showRanked(m_topClients, "stats_top_clients", "stats_no_data", topClients(f), kManyRows, kDialogCap, true,
               appointmentsFailure);
    m_recurringHeader->setVisible(!f.recurringClients.isEmpty());
    m_loyal->setText(i18n::tr("stats_n_loyal", {{"n", QString::number(f.recurringClients.size())}}));
    m_share->setText(wholePercent(f.recurringShare));
    showRanked(m_recurring, "stats_recurring_clients", "stats_no_data", recurringClients(f), kManyRows, kDialogCap,
               true, appointmentsFailure);

    // No dialog limit is passed for the team, yet its title carries the count, unlike that of the
    // services.
    showRanked(m_team, "stats_sales_by_employee", "stats_no_assigned", teamSales(f), kManyRows, std::nullopt, true,
               appointmentsFailure);
    m_shop->setTitle(i18n::tr("stats_boutique_sales"));
    // The text is set on every refresh but seen only while hasOrders is false.
    m_noOrders->setText(ordersFailure ? failure_text::sentence(*ordersFailure) : i18n::tr("stats_no_orders"));
    m_noOrders->setVisible(!f.hasOrders);
    m_shopFigures->setVisible(f.hasOrders);
    m_shopTiles[0]->setTexts(i18n::tr("stats_boutique_revenue"), money(f.shopRevenue));
    m_shopTiles[1]->setTexts(i18n::tr("stats_orders"), QString::number(f.soldOrderCount));
    m_shopTiles[2]->setTexts(i18n::tr("status_pending"), QString::number(f.pendingOrderCount));
    // Both branches set the colours, so the tile loses its warning look again once nothing is
    // pending.
    if (f.pendingOrderCount > 0) m_shopTiles[2]->setColours(AppColors::withAlpha(AppColors::warning, 0.10), AppColors::warning);
    else m_shopTiles[2]->setColours(AppColors::hover, AppColors::textStrong);
    m_pickup->setTexts(i18n::tr("stats_pickup"), f.pickupCount);
    m_delivery->setTexts(i18n::tr("stats_delivery"), f.deliveryCount);

    showRanked(m_products, "stats_top_products", "stats_no_sales", products(f), kManyRows, kDialogCap, true,
               ordersFailure);
}

// Gives each different sentence one line, in the order of m_failures: if the salon and the orders
// fail with the same sentence, it appears once. With no failure the message is empty and the view
// is hidden, which is also how it disappears after a successful retry.
void StatisticsScreen::showFailures() {
    QStringList lines;
    for (const std::optional<async::CloudError>& failure : m_failures)
        if (failure && !lines.contains(failure_text::sentence(*failure))) lines << failure_text::sentence(*failure);
    m_error->setMessage(lines.join(u'\n'));
    m_error->setVisible(!lines.isEmpty());
}

// Asks again only for the inputs that failed; the others keep their values. Nothing is cleared
// here: the watches bring the new results, and until then the error stays in view.
void StatisticsScreen::readFailedAgain() {
    if (m_failures.at(Input::salon)) m_container.invalidate(ownerSalonProvider);
    if (m_failures.at(Input::appointments)) readAgain(m_container, ownerStatisticsAppointmentsProvider);
    if (m_failures.at(Input::orders)) readAgain(m_container, ownerOrdersProvider);
}

// Places the cards row by row; columns must be at least 1, as it divides the index. With 2 columns
// the card at index 2 goes to row 1, column 0; with 4 it stays in row 0.
void StatisticsScreen::arrangeCards(int columns) {
    // Resize events come in quick succession, and most do not change the number of columns.
    if (columns == m_cardColumns) return;
    m_cardColumns = columns;
    // All cards leave the grid before any is placed again, so none is still in its old cell.
    for (StatCard* card : m_cards) m_cardGrid->removeWidget(card);
    for (int i = 0; i < int(m_cards.size()); ++i) m_cardGrid->addWidget(m_cards.at(size_t(i)), i / columns, i % columns);
    // Columns no longer used must go back to stretch 0; after a change from four to two, columns 2
    // and 3 would otherwise keep half the width empty.
    for (int c = 0; c < int(m_cards.size()); ++c) m_cardGrid->setColumnStretch(c, c < columns ? 1 : 0);
}

// width() is already the new width here: 939 gives two columns, 940 gives one row.
void StatisticsScreen::resizeEvent(QResizeEvent* event) {
    // Four figures in a row while each keeps room for an amount of several digits, two otherwise.
    arrangeCards(width() >= kFourCardsWidth ? int(m_cards.size()) : 2);
    QWidget::resizeEvent(event);
}

// The cards are listed by hand, so a new StatsCard on the page has to be added here too.
// Everything else is translated again by refresh, including the rows, which hold finished text.
void StatisticsScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        for (StatsCard* card : {m_comparison, m_services.card, m_reviews, m_newClients.card, m_topClients.card,
                                m_recurring.card, m_team.card, m_shop, m_products.card})
            card->retranslate();
        refresh();
    }
    // The base class gets every change, not just that of the language.
    QWidget::changeEvent(event);
}
