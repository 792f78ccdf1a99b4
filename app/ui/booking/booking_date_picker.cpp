/*
 * Shows a French month calendar in a dialog and hands back one day through a coroutine. The
 * caller's test and the date range together decide which days count: isSelectable joins them, and
 * both the painting and the click handling ask it, so a greyed day can't be chosen. A click or
 * Enter on an accepted day emits chosen, which completes the dialog's handle with that date.
 * Cancel closes the handle without a value.
 */
#include "app/ui/booking/booking_date_picker.h"

#include "app/core/services/translate.h"
#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/style_roles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

constexpr int kPickerWidth = 380;

}  // namespace

BookingCalendar::BookingCalendar(std::function<bool(const QDate&)> selectable, QWidget* parent)
    : QCalendarWidget(parent), m_selectable(std::move(selectable)) {
    setObjectName(QStringLiteral("bookingCalendar"));
    // The picker is French for every language, and reads left to right like its locale.
    setLocale(QLocale(QLocale::French, QLocale::France));
    setLayoutDirection(Qt::LeftToRight);
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weekends are no different from other days: only closed days stand apart.
    QTextCharFormat plain;
    plain.setForeground(AppColors::text);
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (isSelectable(date)) emit chosen(date);
    });
    connect(this, &QCalendarWidget::activated, this, [this](QDate date) {
        if (isSelectable(date)) emit chosen(date);
    });
}

// The range is checked first, so the caller's test is not asked about days outside it. The test
// must hold a callable: calling an empty std::function throws.
bool BookingCalendar::isSelectable(const QDate& date) const {
    return date >= minimumDate() && date <= maximumDate() && m_selectable(date);
}

void BookingCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    if (isSelectable(date)) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // The painter serves the other cells too, so its pen is put back afterwards. The white fill
    // replaces the base drawing, so a closed day shows no selection highlight even when it is the
    // selected date.
    painter->save();
    painter->fillRect(rect, Qt::white);
    painter->setPen(AppColors::borderStrong);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

QCoro::Task<std::optional<QDate>> pickBookingDate(QWidget* window, QDate initial, QDate first, QDate last,
                                                  std::function<bool(const QDate&)> selectable) {
    // Captures by copy, so the builder holds its own dates and test.
    std::function<QWidget*(DialogHandle<QDate>)> build = [=](DialogHandle<QDate> handle) -> QWidget* {
        auto* card = new CardFrame(CardStyle{.radius = 16});
        card->setObjectName(QStringLiteral("bookingDatePicker"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(16, 16, 16, 12);
        column->setSpacing(8);
        auto* calendar = new BookingCalendar(selectable);
        // The range comes before the selection, because QCalendarWidget keeps its selected date
        // between minimum and maximum.
        calendar->setDateRange(first, last);
        calendar->setSelectedDate(initial);
        QObject::connect(calendar, &BookingCalendar::chosen, card, [handle](const QDate& date) { handle.complete(date); });
        column->addWidget(calendar);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = new QPushButton(i18n::tr("common_cancel"));
        cancel->setObjectName(QStringLiteral("datePickerCancel"));
        setButtonVariant(cancel, ButtonVariant::Text);
        QObject::connect(cancel, &QPushButton::clicked, card, [handle] { handle.close(); });
        buttons->addWidget(cancel);
        column->addLayout(buttons);
        return card;
    };
    QCoro::Task<std::optional<QDate>> dialog = openDialog<QDate>(window, kPickerWidth, build);
    // Suspends until the handle is completed or closed.
    std::optional<QDate> chosen = co_await std::move(dialog);
    co_return chosen;
}
