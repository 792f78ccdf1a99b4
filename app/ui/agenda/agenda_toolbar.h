#pragma once

#include <QDateTime>
#include <QLocale>
#include <QWidget>

class QLabel;
class QPushButton;

// The agenda's toolbar: "Aujourd'hui" (only away from today), the date with a calendar, the
// previous and next day, the day as a title that also opens a calendar, and the refresh.
class AgendaToolbar : public QWidget {
    Q_OBJECT
public:
    explicit AgendaToolbar(QWidget* parent = nullptr);

    // Shows the selected date in the interface's language.
    void showDate(const QDateTime& selected, bool isToday);

signals:
    void todayRequested();
    void previousDayRequested();
    void nextDayRequested();
    // A calendar in the given language.
    void calendarRequested(const QLocale& locale);
    void refreshRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void showDateTexts();
    void showChevrons();

    QDateTime m_selected;
    QPushButton* m_today;
    QPushButton* m_date;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_title;
    QPushButton* m_refresh;
};
