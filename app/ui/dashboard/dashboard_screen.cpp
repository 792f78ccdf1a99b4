/*
 * Shows the owner's home page and keeps it in step with the state container. The constructor
 * builds the widgets once, subscribes to the providers and then sets m_ready; from there a change
 * of a listened value runs refresh, which computes DashboardFigures from the appointments and
 * passes them to the show methods. The setup and tasks cards take their lists straight from their
 * own providers. Input goes the other way: a line's click writes desktopNavProvider, and
 * dismissing a set-up task writes to the database.
 */
#include "app/ui/dashboard/dashboard_screen.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/dashboard_providers.h"
#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/owner_display_name.h"
#include "app/core/providers/owner_tasks_providers.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/money_total.h"
#include "app/core/utils/timezone_helper.h"
#include "app/core/services/client_phone_book.h"
#include "app/core/services/translate.h"
#include "app/core/services/collapsed_cards.h"
#include "app/core/services/database_service.h"
#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/kit/full_height_list_view.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/dashboard/owner_setup_card.h"
#include "app/ui/dashboard/owner_tasks_card.h"
#include "app/ui/kit/stat_card.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

constexpr QColor kMonthGreen{0x4C, 0xAF, 0x50};
constexpr QColor kWeekBlue{0x21, 0x96, 0xF3};

// The short weekday name of a date, Monday first.
QString shortWeekday(const QDate& date) {
    static constexpr std::array<const char*, 7> days{i18n::key("day_mon"), i18n::key("day_tue"),
                                                     i18n::key("day_wed"), i18n::key("day_thu"),
                                                     i18n::key("day_fri"), i18n::key("day_sat"),
                                                     i18n::key("day_sun")};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Sunday gives index 6. An invalid
    // date gives 0, which the subtraction and the cast turn into an index far past the array, and
    // at() throws: callers must pass a valid date.
    return i18n::tr(days.at(static_cast<size_t>(date.dayOfWeek() - 1)));
}

// A white card with a header (the icon in brand green and the title), a thin divider and a body.
class SectionCard : public CardFrame {
public:
    // title and body are output parameters: the constructor points the caller's variables at the
    // new label, still without text, and at the empty body layout, so that the screen can fill
    // them later. Both belong to the card.
    SectionCard(const QString& objectName, MaterialIcon icon, QLabel*& title, QVBoxLayout*& body)
        : CardFrame(CardStyle{.radius = 12, .shadowOpacity = 0.04, .shadowBlur = 8, .shadowOffsetY = 2}) {
        setObjectName(objectName);
        // Its row's stretch alone sets its width, whatever it holds.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new QHBoxLayout;
        header->setContentsMargins(20, 16, 20, 16);
        header->setSpacing(10);
        auto* glyph = new QLabel;
        glyph->setPixmap(materialPixmap(icon, AppColors::brand, 20));
        header->addWidget(glyph);
        title = makeLabel(QString(), AppFonts::text(16, QFont::DemiBold), AppColors::textStrong,
                          QStringLiteral("sectionTitle"));
        title->setWordWrap(true);
        header->addWidget(title, 1);
        column->addLayout(header);
        auto* divider = new QFrame;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
        column->addWidget(divider);
        body = new QVBoxLayout;
        body->setContentsMargins(20, 16, 20, 20);
        body->setSpacing(8);
        column->addLayout(body);
    }
};

// One day's bar: a pale track filled to its share of the busiest day.
class WeekBar : public QWidget {
public:
    // The fraction is expected between 0 and 1. It is kept as a dynamic property, which paintEvent
    // reads back: with 0.5, a bar 200 pixels wide is filled over 100.
    WeekBar(double fraction, const QColor& colour) : m_colour(colour) {
        setObjectName(QStringLiteral("weekBar"));
        setProperty("fraction", fraction);
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::hover);
        p.drawRoundedRect(rect(), 5, 5);
        const double fraction = property("fraction").toDouble();
        // A day without appointments shows the bare track.
        if (fraction <= 0) return;
        QRectF filled(rect());
        filled.setWidth(filled.width() * fraction);
        // Right to left, the filled part starts from the right edge. QRect::right() is left +
        // width - 1, so the + 1 gives the true edge: for a bar 200 wide, right() is 199 and the
        // filling must end at 200.
        if (layoutDirection() == Qt::RightToLeft) filled.moveRight(rect().right() + 1);
        p.setBrush(m_colour);
        p.drawRoundedRect(filled, 5, 5);
    }

private:
    QColor m_colour;
};

// Deletes the widgets at once, so it must not run from a signal of one of them. For a nested
// layout item->widget() is null and the widgets inside it would remain; the week rows are added as
// widgets, each owning its labels and bar, so they go completely.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

// Sorts the appointments into the salon's today and the seven days that end with it, in one pass.
// The counts take in every status, the revenues only completed appointments.
DashboardFigures DashboardFigures::of(const QList<AppointmentModel>& appointments, const QDate& salonToday) {
    DashboardFigures f;
    // Today is the window's last day: if it is the 10th, the window starts on the 4th and today
    // has index 6.
    f.firstDay = salonToday.addDays(-6);
    for (const AppointmentModel& a : appointments) {
        // The stored UTC fields hold the salon's wall clock: their date is the salon's date.
        const QDate day = a.dateTime().toUTC().date();
        // Taken whatever the status; the loop after the sort counts the upcoming and the completed
        // ones.
        if (day == salonToday) f.today << a;
        const qint64 index = f.firstDay.daysTo(day);
        // Days outside the window are dropped before the index is used. With a first day on the
        // 4th, an appointment on the 3rd gives -1 and one on the 11th gives 7.
        if (index < 0 || index > 6) continue;
        f.dayCounts.at(static_cast<size_t>(index)) += 1;
        if (a.status() != AppointmentStatus::completed) continue;
        // A reference, so the new sum is stored in the day's entry. The addition goes through
        // MoneyTotal::add, as it does in weekRevenue, so that days and week are summed by the same
        // rule.
        double& revenue = f.dayRevenues.at(static_cast<size_t>(index));
        revenue = MoneyTotal::add(revenue, a.price());
    }
    // The list comes in no assumed order and is shown by time; being stable, the sort leaves
    // appointments at the same time in the order they came in.
    std::stable_sort(f.today.begin(), f.today.end(),
                     [](const AppointmentModel& a, const AppointmentModel& b) { return a.dateTime() < b.dateTime(); });
    for (const AppointmentModel& a : f.today) {
        if (a.status() == AppointmentStatus::upcoming) ++f.upcoming;
        if (a.status() == AppointmentStatus::completed) ++f.completed;
    }
    return f;
}

int DashboardFigures::weekCount() const { return std::accumulate(dayCounts.begin(), dayCounts.end(), 0); }

double DashboardFigures::weekRevenue() const {
    // The 0.0 makes accumulate carry a double; with an int 0 each partial sum would lose its
    // decimals.
    return std::accumulate(dayRevenues.begin(), dayRevenues.end(), 0.0, MoneyTotal::add);
}

DashboardScreen::DashboardScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    // The page takes the viewport's width, which matters because the horizontal scroll bar is off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardPage"));
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(20);

    // Greeting and date, with the salon chip at the end of the row.
    auto* headerRow = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_greeting = makeLabel(QString(), AppFonts::heading(26, QFont::Bold), AppColors::textStrong,
                           QStringLiteral("dashboardGreeting"));
    m_date = makeLabel(QString(), AppFonts::text(14), AppColors::textSecondary, QStringLiteral("dashboardDate"));
    titles->addWidget(m_greeting);
    titles->addWidget(m_date);
    headerRow->addLayout(titles, 1);
    m_salonChip = new QWidget;
    m_salonChip->setObjectName(QStringLiteral("salonChip"));
    m_salonChip->setAttribute(Qt::WA_StyledBackground);
    auto* chipRow = new QHBoxLayout(m_salonChip);
    chipRow->setContentsMargins(12, 6, 14, 6);
    chipRow->setSpacing(8);
    auto* dot = new QWidget;
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(AppColors::success.name()));
    chipRow->addWidget(dot);
    m_salonName = makeLabel(QString(), AppFonts::text(13, QFont::DemiBold), AppColors::text,
                            QStringLiteral("salonChipName"));
    chipRow->addWidget(m_salonName);
    headerRow->addWidget(m_salonChip, 0, Qt::AlignTop);
    column->addLayout(headerRow);

    // The three figures share the row equally, whatever their texts.
    auto* figuresRow = new QHBoxLayout;
    figuresRow->setSpacing(16);
    const std::array<std::tuple<const char*, MaterialIcon, QColor>, 3> figureLooks{{
        {"statToday", MaterialIcon::calendarToday, AppColors::brand},
        {"statMonth", MaterialIcon::payments, kMonthGreen},
        {"statWeek", MaterialIcon::trendingUp, kWeekBlue},
    }};
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const auto& [name, icon, colour] = figureLooks.at(i);
        m_cards.at(i) = new StatCard(QString(), QString(), materialIcon(icon, colour), colour, QString());
        m_cards.at(i)->setObjectName(QLatin1String(name));
        figuresRow->addWidget(m_cards.at(i), 1);
    }
    column->addLayout(figuresRow);

    m_setupCard = new OwnerSetupCard;
    m_tasksCard = new OwnerTasksCard;
    // The list's type is spelled out because the two pointers have different types, from which the
    // loop could not deduce a common one.
    for (DashboardListCard* card : std::initializer_list<DashboardListCard*>{m_setupCard, m_tasksCard}) {
        connect(card, &DashboardListCard::sectionRequested, this, &DashboardScreen::openSection);
        column->addWidget(card);
    }
    rememberCollapsed(m_setupCard, OwnerSetupCard::kPreferenceKey);
    rememberCollapsed(m_tasksCard, OwnerTasksCard::kPreferenceKey);
    connect(m_setupCard, &OwnerSetupCard::dismissRequested, this, [this](SetupTaskKey key) {
        // A slot cannot await, so the coroutine is handed to detach and the click's handler
        // returns while the write may still be under way.
        async::detach(dismissSetupTask(key), QStringLiteral("Dismissing a set-up task"));
    });

    auto* lists = new QHBoxLayout;
    lists->setSpacing(16);
    QVBoxLayout* todayBody = nullptr;
    auto* todayCard = new SectionCard(QStringLiteral("todayCard"), MaterialIcon::schedule, m_todayTitle, todayBody);
    // One delegate paints every row; the phones come from one lookup shared by the rows.
    m_phones = new ClientPhoneBook(this);
    m_todayList = new FullHeightListView;
    m_todayList->setObjectName(QStringLiteral("todayList"));
    m_tiles = new AppointmentTileDelegate(m_todayList);
    // The lambda captures the phone book's pointer and not the screen; the delegate calls it with
    // a client's id to get the number to paint.
    m_tiles->setPhoneLookup([phones = m_phones](const QString& clientId) { return phones->phone(clientId); });
    m_todayList->setItemDelegate(m_tiles);
    // The view does not take ownership of its model, which is a member of the screen; showToday
    // changes its rows in place.
    m_todayList->setModel(&m_todayRows);
    // A number found after the rows were painted appears only when they are painted again, so the
    // whole viewport is updated. qOverload picks the update() without arguments among its
    // overloads.
    connect(m_phones, &ClientPhoneBook::found, m_todayList->viewport(), qOverload<>(&QWidget::update));
    todayBody->addWidget(m_todayList);
    m_noToday = makeLabel(QString(), AppFonts::text(14), AppColors::textMuted, QStringLiteral("noToday"));
    m_noToday->setAlignment(Qt::AlignCenter);
    m_noToday->setContentsMargins(0, 24, 0, 24);
    todayBody->addWidget(m_noToday);
    m_todayError = new ErrorView(QString());
    m_todayError->setObjectName(QStringLiteral("todayError"));
    m_todayError->offerRetry();
    // Only asks for the appointments to be read again; the outcome reaches the page through the
    // listener on the same provider, which runs refresh.
    connect(m_todayError, &ErrorView::retryRequested, this,
            [this] { readAgain(m_container, ownerHomeAppointmentsProvider); });
    todayBody->addWidget(m_todayError);
    // The factors 3 and 2 share out the width left after the spacing: of 1000 pixels this card
    // gets 600 and the week card 400. Aligned to the top, each card keeps its own height instead
    // of stretching to the taller one's.
    lists->addWidget(todayCard, 3, Qt::AlignTop);
    auto* weekCard = new SectionCard(QStringLiteral("weekCard"), MaterialIcon::barChart, m_weekTitle, m_weekRows);
    lists->addWidget(weekCard, 2, Qt::AlignTop);
    column->addLayout(lists);
    column->addStretch(1);

    // Any change of what the dashboard follows shows it again; the first values come at once.
    const auto refreshOnChange = [this](const auto&) { refresh(); };
    m_watch.listen(userModelProvider, refreshOnChange);
    m_watch.listen(activeTeamMemberProvider, refreshOnChange);
    m_watch.listen(ownerSalonProvider, refreshOnChange);
    m_watch.listen(ownerHomeAppointmentsProvider, refreshOnChange);
    m_watch.listen(ownerCurrentMonthRevenueProvider, refreshOnChange);
    m_watch.listen(ownerCurrentMonthCompletedCountProvider, refreshOnChange);
    m_watch.watch(setupTasksProvider, [this](const QList<SetupTask>& tasks) { m_setupCard->setTasks(tasks); });
    m_watch.watch(ownerTasksProvider, [this](const QList<OwnerTask>& tasks) { m_tasksCard->setTasks(tasks); });
    // Until here refresh returns at once, so values that arrive while the listeners are being set
    // up do not each redraw the page; the call below then shows them all together.
    m_ready = true;
    refresh();
}

// Clicks on the lines of both cards end here. The screen switches nothing itself: it stores the
// section's number in the provider.
void DashboardScreen::openSection(ShellSection section) {
    m_container.set(desktopNavProvider, sectionNumber(section));
}

void DashboardScreen::rememberCollapsed(CollapsibleCard* card, const QString& key) {
    // The stored state is applied before the signal is connected, so restoring it does not write
    // it back.
    card->setCollapsed(collapsed_cards::isCollapsed(key));
    // The key is copied into the lambda, which outlives this call.
    connect(card, &CollapsibleCard::collapsedChanged, this,
            [key](bool collapsed) { collapsed_cards::remember(key, collapsed); });
}

QCoro::Task<> DashboardScreen::dismissSetupTask(SetupTaskKey key) {
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    // While the salon is absent or still loading there is no document to write to, and the request
    // is dropped; the line stays on the card.
    if (!salon) co_return;
    // The line goes when the salon's document brings the new list; after a failure it stays,
    // and the owner may dismiss it again.
    const DatabaseService db;
    // db and the arguments live in the coroutine's frame and so last until the write is over. No
    // member is used after the co_await, so the end of the write does not depend on the screen
    // still being there.
    QCoro::Task<> writing = db.dismissSetupTask(salon->id(), key);
    co_await std::move(writing);
}

void DashboardScreen::changeEvent(QEvent* event) {
    // The show methods set their texts again at each refresh, which is enough to translate the
    // page; the two cards above the lists handle the language change themselves.
    if (event->type() == QEvent::LanguageChange && m_ready) refresh();
    QWidget::changeEvent(event);
}

void DashboardScreen::refresh() {
    // Keeps calls made during construction from drawing a page that is not fully set up.
    if (!m_ready) return;
    // A value still loading for the first time, or failed before any value, counts as absent.
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    const state::AsyncValue<QList<AppointmentModel>> home = m_container.read(ownerHomeAppointmentsProvider);
    const QList<AppointmentModel> appointments = home.valueOr({});
    // The day is taken from the salon's clock, to match the dates in DashboardFigures::of: at
    // 23:30 on the device, a salon one hour ahead is already in the next day, and its today is
    // that day.
    const QDate salonToday =
        TimezoneHelper::salonWallClockNow(salon ? std::optional<QString>(salon->timezone()) : std::nullopt).date();
    const DashboardFigures figures = DashboardFigures::of(appointments, salonToday);
    showHeader();
    showFigures(figures);
    // Today's list says when it could not be read, rather than pass for a day without appointments.
    const std::optional<QString> failure =
        home.hasError() ? std::optional(ErrorView::failure(home.error()->message())) : std::nullopt;
    // Without a salon, prices are shown in the default currency, as in showFigures.
    showToday(figures.today, salon ? salon->currency() : CurrencyHelper::defaultCurrency, failure);
    showWeek(figures);
}

void DashboardScreen::showHeader() {
    const QString name = ownerDisplayName(m_container);
    m_greeting->setText(i18n::tr("dashboard_hello", {{QStringLiteral("name"), name}}));
    // This is the device's date, while the figures go by the salon's; with different time zones
    // the two can be a day apart. The names of day and month come from the default locale.
    m_date->setText(QLocale().toString(TimezoneHelper::deviceToday(), QStringLiteral("dddd d MMMM yyyy")));

    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    m_salonChip->setVisible(salon.has_value());
    // The chip is already hidden, so its old name and colour can stay as they are.
    if (!salon) return;
    m_salonName->setText(salon->name());
    // The chip is in the pale brand colour when the salon has working hours, and in the neutral
    // one when it has none.
    const QColor background = salon->workingHours().empty() ? AppColors::hover : AppColors::brandPale;
    // The #salonChip selector keeps the rule to the chip itself; without a selector it would also
    // apply to the dot and the name inside it.
    m_salonChip->setStyleSheet(
        QStringLiteral("#salonChip { background: %1; border-radius: 14px; }").arg(background.name()));
}

void DashboardScreen::showFigures(const DashboardFigures& figures) {
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    const QString currency = salon ? salon->currency() : CurrencyHelper::defaultCurrency;
    // Until the month's revenue and count have a value, the card shows zero for them.
    const double monthRevenue = m_container.read(ownerCurrentMonthRevenueProvider).valueOr(0.0);
    const int monthCompleted = m_container.read(ownerCurrentMonthCompletedCountProvider).valueOr(0);
    const QString n = QStringLiteral("n");
    // The number is upcoming plus completed, so an appointment of today with another status is in
    // the list below but not counted here: 2 upcoming, 2 completed and 1 other give 4 above a list
    // of 5.
    m_cards.at(0)->setTexts(i18n::tr("dashboard_today_appointments"),
                            QString::number(figures.upcoming + figures.completed),
                            i18n::tr("dashboard_n_upcoming", {{n, QString::number(figures.upcoming)}}));
    m_cards.at(1)->setTexts(i18n::tr("dashboard_monthly_revenue"), CurrencyHelper::format(monthRevenue, currency),
                            i18n::tr("dashboard_n_services", {{n, QString::number(monthCompleted)}}));
    const QString weekRevenue = CurrencyHelper::format(figures.weekRevenue(), currency);
    // The two texts cover different sets: of 10 appointments in the week with 6 completed, the
    // count says 10 and the revenue adds up those 6.
    m_cards.at(2)->setTexts(i18n::tr("dashboard_this_week"),
                            i18n::tr("dashboard_n_appointments", {{n, QString::number(figures.weekCount())}}),
                            i18n::tr("dashboard_revenue_ca", {{QStringLiteral("amount"), weekRevenue}}));
}

void DashboardScreen::showToday(const QList<AppointmentModel>& today, const QString& currency,
                                const std::optional<QString>& failure) {
    m_todayTitle->setText(i18n::tr("dashboard_today_rdv"));
    m_noToday->setText(i18n::tr("dashboard_no_today"));
    // The currency is in the delegate and not in the records, so setRecords would see no changed
    // row; the viewport has to be repainted here for the prices to follow.
    if (currency != m_currency) {
        m_currency = currency;
        m_tiles->setCurrency(currency);
        m_todayList->viewport()->update();
    }
    // Applied by id: only the rows that changed repaint.
    m_todayRows.setRecords(today);
    // Exactly one of the list, the empty text and the error is visible. A failure comes first,
    // even if there are appointments to show.
    m_todayList->setVisible(!failure && !today.isEmpty());
    m_noToday->setVisible(!failure && today.isEmpty());
    m_todayError->setVisible(failure.has_value());
    if (failure) m_todayError->setMessage(*failure);
}

void DashboardScreen::showWeek(const DashboardFigures& figures) {
    m_weekTitle->setText(i18n::tr("dashboard_week_summary"));
    // The rows are built anew at each refresh, so the old ones must go first or the new seven
    // would be added below them.
    clearLayout(m_weekRows);
    // There is an entry for each day even when nothing is booked, so max_element has a maximum to
    // point to.
    const int busiest = *std::max_element(figures.dayCounts.begin(), figures.dayCounts.end());
    for (int i = 0; i < 7; ++i) {
        // firstDay is six days before the salon's today, so the last row is today, set off by its
        // bold name and brand colour.
        const bool isToday = i == 6;
        const int count = figures.dayCounts.at(static_cast<size_t>(i));
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("weekRow%1").arg(i));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(10);
        auto* day = makeLabel(shortWeekday(figures.firstDay.addDays(i)),
                              AppFonts::text(13, isToday ? QFont::Bold : QFont::Normal),
                              isToday ? AppColors::brand : AppColors::textSecondary, QStringLiteral("weekDay"));
        // Each row has a layout of its own; the minimum widths of the name and of the number make
        // the bars line up from row to row while the texts fit in them.
        day->setMinimumWidth(40);
        layout->addWidget(day);
        // Bars are relative to the busiest day: 3 appointments against 4 fill 0.75. The check
        // avoids a division by zero in an empty week, and the cast to double avoids a whole-number
        // division, which would give 0 for every day but the busiest.
        layout->addWidget(new WeekBar(busiest > 0 ? double(count) / busiest : 0.0,
                                      isToday ? AppColors::brand : AppColors::brandPale),
                          1);
        auto* number = makeLabel(QString::number(count), AppFonts::text(13, QFont::DemiBold), AppColors::text,
                                 QStringLiteral("weekCount"));
        number->setMinimumWidth(24);
        // Trailing follows the reading direction: the number sits at the right of its space, or at
        // the left in a right-to-left window.
        number->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        layout->addWidget(number);
        m_weekRows->addWidget(row);
    }
}
