/*
 * Puts the agenda together and keeps it in step with three providers: the selected date, the team
 * and the day's appointments. User actions write or invalidate providers; the watches bring the
 * results back into members, and showDay lays the day out from those. A failure of either list
 * swaps the grid for an error page. Header, hours and grid sit in separate scroll areas with
 * linked bars, so their viewports must match in size along the shared direction.
 */
#include "app/ui/agenda/agenda_screen.h"

#include "app/core/models/field_reader.h"
#include "app/core/providers/agenda_providers.h"
#include "app/core/providers/read_again.h"
#include "app/core/providers/salon_providers.h"
#include "app/core/providers/service_providers.h"
#include "app/ui/agenda/agenda_day_layout.h"
#include "app/ui/agenda/agenda_grid.h"
#include "app/ui/agenda/agenda_header.h"
#include "app/ui/agenda/agenda_time_column.h"
#include "app/ui/agenda/agenda_toolbar.h"
#include "app/ui/agenda/drag_to_scroll.h"
#include "app/ui/appointments/appointment_detail_dialog.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/date_picker_dialog.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/theme/app_colors.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace agenda;

namespace {

// The values are page indexes of m_dayPages, so the pages must be inserted in this order.
enum DayPage { gridPage, failurePage };

// Bounds for the date picker; setDate applies none, so stepping day by day is not held to them
// here.
const QDate kFirstPickable(2020, 1, 1);
const QDate kLastPickable(2030, 1, 1);

QScrollArea* scrollArea(QWidget* content, Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    area->setHorizontalScrollBarPolicy(horizontal);
    area->setVerticalScrollBarPolicy(vertical);
    // Keeps content smaller than the viewport at the top of the leading side, which is the right
    // in a right-to-left window.
    area->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return area;
}

// Keeps two scroll bars at the same value, whichever one moves.
void linkScrollBars(QScrollBar* a, QScrollBar* b) {
    // The echo ends by itself, since a bar set to the value it already has emits nothing. Each bar
    // clamps to its own range, so the shorter range limits both.
    QObject::connect(a, &QScrollBar::valueChanged, b, [b](int value) { b->setValue(value); });
    QObject::connect(b, &QScrollBar::valueChanged, a, [a](int value) { a->setValue(value); });
}

QFrame* line(bool vertical) {
    auto* frame = new QFrame;
    if (vertical) frame->setFixedWidth(1);
    else frame->setFixedHeight(1);
    frame->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppColors::border.name()));
    return frame;
}

// A negative width or height leaves that side free to stretch.
QWidget* blank(int width, int height) {
    auto* w = new QWidget;
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::card.name()));
    if (width >= 0) w->setFixedWidth(width);
    if (height >= 0) w->setFixedHeight(height);
    return w;
}

}  // namespace

AgendaScreen::AgendaScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this) {
    setObjectName(QStringLiteral("agendaScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new AgendaToolbar;
    column->addWidget(m_toolbar);
    m_dayPages = new QStackedWidget;
    m_dayPages->insertWidget(gridPage, buildGridCard());
    m_error = new ErrorView(QString());
    m_error->setObjectName(QStringLiteral("agendaError"));
    m_error->offerRetry();
    connect(m_error, &ErrorView::retryRequested, this, [this] {
        // The error page may stand for either list, so a retry asks for both.
        readAgain(m_container, agendaDayAppointmentsProvider);
        m_container.invalidate(ownerTeamProvider);
    });
    m_dayPages->insertWidget(failurePage, m_error);
    column->addWidget(m_dayPages, 1);

    connect(m_toolbar, &AgendaToolbar::todayRequested, this, [this] { setDate(deviceNow()); });
    connect(m_toolbar, &AgendaToolbar::previousDayRequested, this, [this] { setDate(m_selected.addDays(-1)); });
    connect(m_toolbar, &AgendaToolbar::nextDayRequested, this, [this] { setDate(m_selected.addDays(1)); });
    connect(m_toolbar, &AgendaToolbar::calendarRequested, this,
            [this](const QLocale& locale) { async::detach(pickDate(locale), "agenda date picker"); });
    connect(m_toolbar, &AgendaToolbar::refreshRequested, this, &AgendaScreen::refresh);
    connect(m_grid, &AgendaGrid::appointmentClicked, this,
            [this](const AppointmentModel& appointment) {
                showAppointmentDetailDialog(this, m_container, appointment, m_container.read(databaseServiceProvider));
            });

    // The date first: the day's list follows it.
    m_watch.watch(agendaSelectedDateProvider, [this](const QDateTime& selected) {
        m_selected = selected;
        showDay();
    });
    m_watch.watch(ownerTeamProvider, [this](const state::AsyncValue<QList<TeamMemberModel>>& team) {
        m_teamFailure = team.hasError() ? std::optional(team.error()->message()) : std::nullopt;
        showFailure();
        // A team without a value becomes an empty list, which still lays out as one column without
        // a member.
        m_team = team.valueOr({});
        showDay();
    });
    m_watch.watch(agendaDayAppointmentsProvider, [this](const state::AsyncValue<QList<AppointmentModel>>& day) {
        // A failed day must not pass for a free one, nor for the day shown before.
        m_dayFailure = day.hasError() ? std::optional(day.error()->message()) : std::nullopt;
        showFailure();
        if (m_dayFailure) {
            // Forgetting the shown list lets the next good one reach showDay, even if it equals
            // the one shown before the failure.
            m_shownDay.reset();
            return;
        }
        // Loading a new day keeps the last one's list: nothing to lay out again until it arrives.
        if (day.hasValue() && day.sharedValue() == m_shownDay) return;
        m_shownDay = day.sharedValue();
        // When there is no value yet the list becomes empty, so the grid shows no appointments.
        m_appointments = day.valueOr({});
        showDay();
    });
}

// Builds the card: the header above, the hours beside and the grid in the remaining space. The
// header and hours areas have no visible bars and move through their links to the grid's.
QWidget* AgendaScreen::buildGridCard() {
    m_header = new AgendaHeader;
    m_grid = new AgendaGrid;
    m_timeColumn = new AgendaTimeColumn;
    m_headerArea = scrollArea(m_header, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    m_headerArea->setObjectName(QStringLiteral("agendaHeaderArea"));
    m_headerArea->setFixedHeight(kHeaderHeight);
    m_timeArea = scrollArea(m_timeColumn, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff);
    m_timeArea->setFixedWidth(kTimeColumnWidth);
    // Bars that are always shown keep the viewport's width independent of the content; columnWidth
    // is worked out from that width, so a bar that came and went would change the columns too.
    m_gridArea = scrollArea(m_grid, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn);
    m_gridArea->setObjectName(QStringLiteral("agendaGridArea"));
    m_gridArea->setCornerWidget(blank(-1, -1));
    // The filter goes on the viewport, not the area, because the viewport's width is what the
    // columns share.
    m_gridArea->viewport()->installEventFilter(this);
    linkScrollBars(m_headerArea->horizontalScrollBar(), m_gridArea->horizontalScrollBar());
    linkScrollBars(m_timeArea->verticalScrollBar(), m_gridArea->verticalScrollBar());
    new DragToScroll(m_grid, m_gridArea->horizontalScrollBar());
    new DragToScroll(m_header, m_headerArea->horizontalScrollBar());

    auto* card = new CardFrame(CardStyle{.radius = 12, .border = AppColors::border});
    card->setObjectName(QStringLiteral("agendaCard"));
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(24, 0, 24, 24);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(0);

    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(0);
    // The extra pixel matches the vertical line between hours and grid, so header cells start
    // exactly above their columns.
    headerRow->addWidget(blank(kTimeColumnWidth + 1, kHeaderHeight));
    headerRow->addWidget(m_headerArea, 1);
    // Stays at zero width until eventFilter gives it the width of the grid's vertical bar;
    // m_underTimes gets its height the same way.
    m_besideVerticalBar = blank(0, kHeaderHeight);
    headerRow->addWidget(m_besideVerticalBar);
    rows->addLayout(headerRow);
    rows->addWidget(line(false));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* times = new QVBoxLayout;
    times->setSpacing(0);
    times->addWidget(m_timeArea, 1);
    m_underTimes = blank(kTimeColumnWidth, 0);
    times->addWidget(m_underTimes);
    body->addLayout(times);
    body->addWidget(line(true));
    body->addWidget(m_gridArea, 1);
    rows->addLayout(body, 1);

    auto* holder = new QWidget;
    holder->setLayout(outer);
    outer->addWidget(card);
    return holder;
}

// Lays out the whole day again from m_team, m_appointments and m_selected, whichever of them
// changed. Header and grid must get the same width and members or their columns part. A viewport
// of 1000 gives three members 333.3 each; four would get 250, so they take the least width of 280
// and the grid, now 1120 wide, scrolls sideways.
void AgendaScreen::showDay() {
    if (!m_grid) return;
    const AgendaDayLayout day = AgendaDayLayout::of(m_team, m_appointments);
    const double width = columnWidth(m_gridArea->viewport()->width(), day.columnCount());
    // Today and the marker are judged by the device's local date, so the selected moment is turned
    // into a local date first.
    const QDate selected = m_selected.toLocalTime().date();
    const QDateTime now = async::Clock::instance().now();
    m_toolbar->showDate(m_selected, now.toLocalTime().date() == selected);
    m_header->setMembers(day.members, width);
    m_timeColumn->setSpan(day.span);
    m_grid->setDay(day, width, markerY(now, selected, day.span));
    // The header's range follows the grid's only once both are resized.
    m_headerArea->horizontalScrollBar()->setValue(m_gridArea->horizontalScrollBar()->value());
}

void AgendaScreen::showFailure() {
    // The day's failure goes before the team's when both are present; the grid comes back once
    // neither is left.
    const std::optional<QString>& failure = m_dayFailure ? m_dayFailure : m_teamFailure;
    if (failure) m_error->setMessage(ErrorView::failure(*failure));
    m_dayPages->setCurrentIndex(failure ? failurePage : gridPage);
}

// Leaves m_selected alone: it changes when the watch reports the provider's new value, so the two
// do not diverge.
void AgendaScreen::setDate(const QDateTime& date) { m_container.set(agendaSelectedDateProvider, date); }

// Takes the locale by value because a coroutine keeps its own copy of such a parameter, while the
// caller's reference may be gone once it suspends.
QCoro::Task<> AgendaScreen::pickDate(QLocale locale) {
    QPointer<AgendaScreen> self(this);
    QCoro::Task<std::optional<QDate>> picking =
        showDatePicker(window(), m_selected.toLocalTime().date(), kFirstPickable, kLastPickable, locale);
    const std::optional<QDate> picked = co_await std::move(picking);
    // The screen may be destroyed while the picker is open, so self is tested before any member is
    // used. A picker closed without a date changes nothing.
    if (!self || !picked) co_return;
    // Local midnight, which showDay turns back into the same date.
    setDate(QDateTime(*picked, QTime(0, 0)));
}

// Draws nothing itself; new values arrive through the watches.
void AgendaScreen::refresh() {
    m_container.invalidate(agendaDayAppointmentsProvider);
    m_container.invalidate(ownerTeamProvider);
}

void AgendaScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        // A scroll area places its widget only when it is resized or scrolled: after a change of
        // direction one that neither moves nor resizes keeps the old side, and the header would
        // stand shifted against the grid. Each area places its widget again for the new side.
        for (QScrollArea* area : {m_headerArea, m_gridArea, m_timeArea}) {
            QEvent placeAgain(QEvent::LayoutRequest);
            // Sent rather than posted, so the areas have placed their widgets before showDay lines
            // up the scroll bars.
            QCoreApplication::sendEvent(area, &placeAgain);
        }
    }
    // The grid looks up its fallback client name while painting, so the repaint that showDay
    // causes brings it in the new language.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) showDay();
    QWidget::changeEvent(event);
}

bool AgendaScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_gridArea->viewport() && event->type() == QEvent::Resize) {
        // Makes the header's viewport as wide as the grid's, and below the hours' as tall, so
        // linked bars have equal ranges. With content of 1120, a grid viewport of 1000 can scroll
        // 120; a header viewport of 1014 could scroll 106 and would hold the grid back there.
        m_besideVerticalBar->setFixedWidth(m_gridArea->verticalScrollBar()->sizeHint().width());
        m_underTimes->setFixedHeight(m_gridArea->horizontalScrollBar()->sizeHint().height());
        // A change of height, or of width while the columns stay at their least width, needs no
        // new layout: four columns are 280 wide at 1000 and at 1050.
        if (m_grid->columnWidth() != columnWidth(m_gridArea->viewport()->width(), m_grid->day().columnCount()))
            showDay();
    }
    // The base returns false, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
