/*
 * Builds a row of buttons that hold no agenda logic: clicks leave as signals, and the owner
 * answers by calling showDate with the day to display. That day is kept in m_selected, so its
 * texts can be written again when the language changes without asking the owner. Texts and
 * chevrons are set by helpers that run once at the end of construction and again on the matching
 * change event.
 */
#include "app/ui/agenda/agenda_toolbar.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/material_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/style_roles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int kIconButtonSide = 38;

// The button is created without a parent; adding it to the toolbar's row later gives it one, and
// with it an owner. Its icon is left to the caller.
QPushButton* iconButton(const QString& objectName) {
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setFixedSize(kIconButtonSide, kIconButtonSide);
    button->setIconSize(QSize(20, 20));
    // The square keeps its icon centred: no text padding.
    button->setStyleSheet(QStringLiteral("QPushButton { padding: 0; }"));
    return button;
}

}  // namespace

AgendaToolbar::AgendaToolbar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("agendaToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 16, 24, 12);
    row->setSpacing(8);

    m_today = new QPushButton;
    m_today->setObjectName(QStringLiteral("agendaTodayButton"));
    m_date = new QPushButton;
    m_date->setObjectName(QStringLiteral("agendaDateButton"));
    m_date->setIcon(materialIcon(MaterialIcon::calendarToday, AppColors::text, 18));
    m_previous = iconButton(QStringLiteral("agendaPreviousDay"));
    m_next = iconButton(QStringLiteral("agendaNextDay"));
    m_title = new QPushButton;
    m_title->setObjectName(QStringLiteral("agendaTitle"));
    m_title->setFont(AppFonts::text(16, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; "
                                          "padding: 6px 8px; font-size: 16px; font-weight: 600; }"
                                          "QPushButton:hover { background: %2; }")
                               .arg(AppColors::textStrong.name(), AppColors::hover.name()));
    m_refresh = iconButton(QStringLiteral("agendaRefresh"));
    m_refresh->setIcon(materialIcon(MaterialIcon::refresh, AppColors::text, 20));

    // This loop needs all six buttons to exist already, as the member pointers have no initial
    // value in the class.
    for (QPushButton* b : {m_today, m_date, m_previous, m_next, m_title, m_refresh}) b->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_today);
    row->addWidget(m_date);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_title);
    row->addStretch(1);
    row->addWidget(m_refresh);

    connect(m_today, &QPushButton::clicked, this, &AgendaToolbar::todayRequested);
    connect(m_previous, &QPushButton::clicked, this, &AgendaToolbar::previousDayRequested);
    connect(m_next, &QPushButton::clicked, this, &AgendaToolbar::nextDayRequested);
    connect(m_refresh, &QPushButton::clicked, this, &AgendaToolbar::refreshRequested);
    // The date button's calendar is French whatever the interface's language; the title's follows it.
    connect(m_date, &QPushButton::clicked, this,
            [this] { emit calendarRequested(QLocale(QLocale::French, QLocale::France)); });
    connect(m_title, &QPushButton::clicked, this, [this] { emit calendarRequested(QLocale()); });
    // Both helpers write to buttons made above, so they come last. At this point m_selected is
    // still null: the date texts get their real content with the first showDate.
    showChevrons();
    retranslate();
}

// The day is stored before the texts are written, because showDateTexts reads it from m_selected.
// Whether it is today is decided by the caller, not compared with the clock here.
void AgendaToolbar::showDate(const QDateTime& selected, bool isToday) {
    m_selected = selected;
    m_today->setVisible(!isToday);
    showDateTexts();
}

// A default QLocale is built on each call, so a changed default locale is picked up the next time
// the texts are written. In English, 5 March 2024 gives "5 Mar 2024" on the date button and
// "Tuesday 5 March" on the title, which leaves out the year.
void AgendaToolbar::showDateTexts() {
    const QLocale locale;
    m_date->setText(locale.toString(m_selected.date(), QStringLiteral("d MMM yyyy")));
    m_title->setText(locale.toString(m_selected.date(), QStringLiteral("dddd d MMMM")));
}

// Language and direction arrive as separate events, so each refreshes only what depends on it. The
// event still goes on to QWidget for its own handling.
void AgendaToolbar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    if (event->type() == QEvent::LayoutDirectionChange) showChevrons();
    QWidget::changeEvent(event);
}

// The dates are rewritten too, since their day and month names depend on the language.
void AgendaToolbar::retranslate() {
    m_today->setText(i18n::tr("agenda_today_button"));
    m_previous->setToolTip(i18n::tr("agenda_previous_day"));
    m_next->setToolTip(i18n::tr("agenda_next_day"));
    m_refresh->setToolTip(i18n::tr("agenda_refresh"));
    showDateTexts();
}

void AgendaToolbar::showChevrons() {
    // The previous day points back along the reading direction.
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    // Left to right, the previous day gets the left chevron and the next day the right one; right
    // to left, the two are swapped.
    m_previous->setIcon(materialIcon(ltr ? MaterialIcon::chevronLeft : MaterialIcon::chevronRight, AppColors::text, 22));
    m_next->setIcon(materialIcon(ltr ? MaterialIcon::chevronRight : MaterialIcon::chevronLeft, AppColors::text, 22));
}
