#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// A month calendar that lets only some days be chosen: the others are greyed and a click or
// Enter on them does nothing.
class BookingCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    BookingCalendar(std::function<bool(const QDate&)> selectable, QWidget* parent = nullptr);

    bool isSelectable(const QDate& date) const;

signals:
    // A selectable day was clicked or confirmed.
    void chosen(const QDate& date);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    std::function<bool(const QDate&)> m_selectable;
};

// Opens the booking's date picker over window, in French whatever the application's language,
// from first to last, on initial; only the days selectable accepts can be chosen. Completes with
// the chosen day, or none when it was dismissed.
QCoro::Task<std::optional<QDate>> pickBookingDate(QWidget* window, QDate initial, QDate first, QDate last,
                                                  std::function<bool(const QDate&)> selectable);
