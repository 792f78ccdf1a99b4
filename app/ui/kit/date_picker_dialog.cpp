/*
 * Builds a calendar card for the shared dialog overlay and turns the user's choice into the
 * dialog's result. openDialog calls the lambda with a handle and takes the finished card from it.
 * The calendar's signals then complete the handle with a date.
 */
#include "app/ui/kit/date_picker_dialog.h"

#include "app/ui/kit/card_frame.h"
#include "app/ui/kit/desktop_dialog.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace {
constexpr int kPickerWidth = 360;
}

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* window, const QDate& initial, const QDate& first,
                                                 const QDate& last, const QLocale& locale) {
    return openDialog<QDate>(window, kPickerWidth, [=](DialogHandle<QDate> handle) {
        auto* card = new CardFrame(CardStyle{.radius = 16});
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 12, 12, 12);
        auto* calendar = new QCalendarWidget;
        calendar->setObjectName(QStringLiteral("datePickerCalendar"));
        calendar->setLocale(locale);
        calendar->setFirstDayOfWeek(locale.firstDayOfWeek());
        // The range goes in before the selection, because the calendar keeps its selected date
        // within the current range.
        calendar->setDateRange(first, last);
        calendar->setSelectedDate(initial);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setMinimumHeight(280);
        column->addWidget(calendar);
        const auto pick = [handle](QDate date) { handle.complete(date); };
        // Both signals may come for one choice: the first completes the dialog, and a second
        // complete() finds it done and does nothing.
        QObject::connect(calendar, &QCalendarWidget::clicked, card, pick);
        QObject::connect(calendar, &QCalendarWidget::activated, card, pick);
        calendar->setFocus();
        return card;
    });
}
