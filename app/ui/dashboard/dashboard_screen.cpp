#include "app/ui/dashboard/dashboard_screen.h"

#include "app/core/providers/auth_providers.h"
#include "app/core/providers/dashboard_providers.h"
#include "app/core/providers/desktop_nav_provider.h"
#include "app/core/providers/owner_display_name.h"
#include "app/core/providers/salon_providers.h"
#include "app/ui/kit/material_icon.h"
#include "app/core/services/app_localizations.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/core/utils/currency_helper.h"
#include "app/core/utils/timezone_helper.h"
#include "app/ui/appointments/appointment_tile.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/directional_label.h"
#include "app/ui/dashboard/owner_setup_card.h"
#include "app/ui/dashboard/owner_tasks_card.h"
#include "app/ui/kit/stat_card.h"
#include "platform/async/clock.h"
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

QString text(const char* key, const QString& french) { return AppLocalizations::text(QString::fromLatin1(key), french); }

QString withNumber(const char* key, const QString& french, const QString& placeholder, const QString& value) {
    return text(key, french).replace(placeholder, value);
}

// The short weekday name of a date, Monday first.
QString shortWeekday(const QDate& date) {
    static const std::array<std::pair<const char*, const char*>, 7> days{{{"day_mon", "Lun"},
                                                                          {"day_tue", "Mar"},
                                                                          {"day_wed", "Mer"},
                                                                          {"day_thu", "Jeu"},
                                                                          {"day_fri", "Ven"},
                                                                          {"day_sat", "Sam"},
                                                                          {"day_sun", "Dim"}}};
    const auto& [key, french] = days.at(static_cast<size_t>(date.dayOfWeek() - 1));
    return text(key, QString::fromUtf8(french));
}

// A white card with a header (the icon in brand green and the title), a thin divider and a body.
class SectionCard : public CardFrame {
public:
    SectionCard(const QString& objectName, MaterialIcon icon, QLabel*& title, QVBoxLayout*& body)
        : CardFrame(CardStyle{.radius = 12, .shadowOpacity = 0.04, .shadowBlur = 8, .shadowOffsetY = 2}) {
        setObjectName(objectName);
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
        if (fraction <= 0) return;
        QRectF filled(rect());
        filled.setWidth(filled.width() * fraction);
        if (layoutDirection() == Qt::RightToLeft) filled.moveRight(rect().right() + 1);
        p.setBrush(m_colour);
        p.drawRoundedRect(filled, 5, 5);
    }

private:
    QColor m_colour;
};

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

DashboardFigures DashboardFigures::of(const QList<AppointmentModel>& appointments, const QDate& salonToday) {
    DashboardFigures f;
    f.firstDay = salonToday.addDays(-6);
    for (const AppointmentModel& a : appointments) {
        // The stored UTC fields hold the salon's wall clock: their date is the salon's date.
        const QDate day = a.dateTime().toUTC().date();
        if (day == salonToday) f.today << a;
        const qint64 index = f.firstDay.daysTo(day);
        if (index < 0 || index > 6) continue;
        f.dayCounts.at(static_cast<size_t>(index)) += 1;
        if (a.status() == AppointmentStatus::completed) f.dayRevenues.at(static_cast<size_t>(index)) += a.price();
    }
    std::stable_sort(f.today.begin(), f.today.end(),
                     [](const AppointmentModel& a, const AppointmentModel& b) { return a.dateTime() < b.dateTime(); });
    for (const AppointmentModel& a : f.today) {
        if (a.status() == AppointmentStatus::upcoming) ++f.upcoming;
        if (a.status() == AppointmentStatus::completed) ++f.completed;
    }
    return f;
}

int DashboardFigures::weekCount() const { return std::accumulate(dayCounts.begin(), dayCounts.end(), 0); }

double DashboardFigures::weekRevenue() const { return std::accumulate(dayRevenues.begin(), dayRevenues.end(), 0.0); }

DashboardScreen::DashboardScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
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

    m_figures = new QHBoxLayout;
    m_figures->setSpacing(16);
    column->addLayout(m_figures);

    column->addWidget(new OwnerSetupCard(container));
    column->addWidget(new OwnerTasksCard(container));

    auto* lists = new QHBoxLayout;
    lists->setSpacing(16);
    auto* todayCard = new SectionCard(QStringLiteral("todayCard"), MaterialIcon::schedule, m_todayTitle, m_todayList);
    m_noToday = makeLabel(QString(), AppFonts::text(14), AppColors::textMuted, QStringLiteral("noToday"));
    m_noToday->setAlignment(Qt::AlignCenter);
    m_noToday->setContentsMargins(0, 24, 0, 24);
    m_todayList->addWidget(m_noToday);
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
    m_ready = true;
    refresh();
}

QList<AppointmentTile*> DashboardScreen::todayTiles() const {
    QList<AppointmentTile*> tiles;
    for (int i = 0; i < m_todayList->count(); ++i)
        if (auto* tile = qobject_cast<AppointmentTile*>(m_todayList->itemAt(i)->widget())) tiles << tile;
    return tiles;
}

void DashboardScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && m_ready) refresh();
    QWidget::changeEvent(event);
}

void DashboardScreen::refresh() {
    if (!m_ready) return;
    // A value still loading for the first time, or failed before any value, counts as absent.
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    const QList<AppointmentModel> appointments = m_container.read(ownerHomeAppointmentsProvider).valueOr({});
    const QDate salonToday =
        TimezoneHelper::salonWallClockNow(salon ? std::optional<QString>(salon->timezone()) : std::nullopt).date();
    const DashboardFigures figures = DashboardFigures::of(appointments, salonToday);
    showHeader();
    showFigures(figures);
    showToday(figures.today);
    showWeek(figures);
}

void DashboardScreen::showHeader() {
    const QString name = ownerDisplayName(m_container);
    m_greeting->setText(withNumber("dashboard_hello", QStringLiteral("Bonjour, {name}"), QStringLiteral("{name}"), name));
    const QDate deviceToday = async::Clock::instance().now().toLocalTime().date();
    m_date->setText(QLocale().toString(deviceToday, QStringLiteral("dddd d MMMM yyyy")));

    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    m_salonChip->setVisible(salon.has_value());
    if (!salon) return;
    m_salonName->setText(salon->name());
    const QColor background = salon->workingHours().empty() ? AppColors::hover : AppColors::brandPale;
    m_salonChip->setStyleSheet(
        QStringLiteral("#salonChip { background: %1; border-radius: 14px; }").arg(background.name()));
}

void DashboardScreen::showFigures(const DashboardFigures& figures) {
    const std::optional<SalonModel> salon = m_container.read(ownerSalonProvider).valueOr(std::nullopt);
    const QString currency = salon ? salon->currency() : CurrencyHelper::defaultCurrency;
    const double monthRevenue = m_container.read(ownerCurrentMonthRevenueProvider).valueOr(0.0);
    const int monthCompleted = m_container.read(ownerCurrentMonthCompletedCountProvider).valueOr(0);
    const QString n = QStringLiteral("{n}");

    std::array<StatCard*, 3> cards{
        new StatCard(text("dashboard_today_appointments", QStringLiteral("RDV aujourd'hui")),
                     QString::number(figures.upcoming + figures.completed),
                     materialIcon(MaterialIcon::calendarToday, AppColors::brand), AppColors::brand,
                     withNumber("dashboard_n_upcoming", QStringLiteral("{n} à venir"), n,
                                QString::number(figures.upcoming))),
        new StatCard(text("dashboard_monthly_revenue", QStringLiteral("Revenus du mois")),
                     CurrencyHelper::format(monthRevenue, currency), materialIcon(MaterialIcon::payments, kMonthGreen),
                     kMonthGreen,
                     withNumber("dashboard_n_services", QStringLiteral("{n} prestations"), n,
                                QString::number(monthCompleted))),
        new StatCard(text("dashboard_this_week", QStringLiteral("Cette semaine")),
                     withNumber("dashboard_n_appointments", QStringLiteral("{n} RDV"), n,
                                QString::number(figures.weekCount())),
                     materialIcon(MaterialIcon::trendingUp, kWeekBlue), kWeekBlue,
                     withNumber("dashboard_revenue_ca", QStringLiteral("{amount} de CA"), QStringLiteral("{amount}"),
                                CurrencyHelper::format(figures.weekRevenue(), currency))),
    };
    const QString names[] = {QStringLiteral("statToday"), QStringLiteral("statMonth"), QStringLiteral("statWeek")};
    for (size_t i = 0; i < cards.size(); ++i) {
        cards.at(i)->setObjectName(names[i]);
        if (StatCard* old = m_cards.at(i)) {
            m_figures->replaceWidget(old, cards.at(i));
            delete old;
        } else {
            m_figures->addWidget(cards.at(i), 1);
        }
        m_cards.at(i) = cards.at(i);
    }
}

void DashboardScreen::showToday(const QList<AppointmentModel>& today) {
    m_todayTitle->setText(text("dashboard_today_rdv", QStringLiteral("Rendez-vous du jour")));
    m_noToday->setText(text("dashboard_no_today", QStringLiteral("Aucun rendez-vous aujourd'hui")));
    // Tiles stay with their appointment (and the phone they looked up) while the list changes.
    QMap<QString, AppointmentTile*> kept;
    while (m_todayList->count() > 0) delete m_todayList->takeAt(0);
    for (const AppointmentModel& a : today) {
        AppointmentTile* tile = m_tiles.take(a.id());
        if (tile) tile->setAppointment(a);
        else tile = new AppointmentTile(m_container, a);
        kept.insert(a.id(), tile);
        m_todayList->addWidget(tile);
    }
    qDeleteAll(m_tiles);
    m_tiles = kept;
    m_todayList->addWidget(m_noToday);
    m_noToday->setVisible(today.isEmpty());
}

void DashboardScreen::showWeek(const DashboardFigures& figures) {
    m_weekTitle->setText(text("dashboard_week_summary", QStringLiteral("Résumé semaine")));
    clearLayout(m_weekRows);
    const int busiest = *std::max_element(figures.dayCounts.begin(), figures.dayCounts.end());
    for (int i = 0; i < 7; ++i) {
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
        day->setMinimumWidth(40);
        layout->addWidget(day);
        layout->addWidget(new WeekBar(busiest > 0 ? double(count) / busiest : 0.0,
                                      isToday ? AppColors::brand : AppColors::brandPale),
                          1);
        auto* number = makeLabel(QString::number(count), AppFonts::text(13, QFont::DemiBold), AppColors::text,
                                 QStringLiteral("weekCount"));
        number->setMinimumWidth(24);
        number->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        layout->addWidget(number);
        m_weekRows->addWidget(row);
    }
}
