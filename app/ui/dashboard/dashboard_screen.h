#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/setup_task.h"
#include "app/core/providers/shell_section.h"
#include "app/ui/kit/record_list_model.h"
#include "platform/state/watcher.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>

class AppointmentTileDelegate;
class CollapsibleCard;
class ClientPhoneBook;
class ErrorView;
class FullHeightListView;
class OwnerSetupCard;
class OwnerTasksCard;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class StatCard;

// The figures of the dashboard, worked out from the appointments of the home window. Today is
// the salon's current date, for today's list and for the week alike: a device in another zone
// than the salon still sees the salon's day.
struct DashboardFigures {
    QList<AppointmentModel> today;  // every status, earliest first
    int upcoming = 0;
    int completed = 0;
    QDate firstDay;                 // today minus 6 days
    std::array<int, 7> dayCounts{};  // every status
    std::array<double, 7> dayRevenues{};  // completed appointments' prices

    // salonToday is the salon's wall-clock date now.
    static DashboardFigures of(const QList<AppointmentModel>& appointments, const QDate& salonToday);
    int weekCount() const;
    double weekRevenue() const;
};

// Section 0 of the shell: the greeting, the day's, month's and week's figures, the set-up and
// task cards, today's appointments and the week by day. It shows again whenever a value it
// follows changes, reading "now" at that moment (no timer moves it on). It writes only what its
// cards ask: a dismissed set-up task, a card's collapsed state, the section a line leads to.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(state::Container& container, QWidget* parent = nullptr);

    // Today's list: its view, whose rows the tile delegate paints, and its rows.
    FullHeightListView* todayList() const { return m_todayList; }
    const RecordListModel<AppointmentModel>& todayRows() const { return m_todayRows; }
    AppointmentTileDelegate* todayTiles() const { return m_tiles; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void openSection(ShellSection section);
    void rememberCollapsed(CollapsibleCard* card, const QString& key);
    QCoro::Task<> dismissSetupTask(SetupTaskKey key);
    void refresh();
    void showHeader();
    void showFigures(const DashboardFigures& figures);
    // failure: why the appointments could not be read; it stands in for the list.
    void showToday(const QList<AppointmentModel>& today, const QString& currency, const std::optional<QString>& failure);
    void showWeek(const DashboardFigures& figures);

    state::Container& m_container;
    state::Watcher m_watch;
    bool m_ready = false;

    QLabel* m_greeting;
    QLabel* m_date;
    QWidget* m_salonChip;
    QLabel* m_salonName;
    std::array<StatCard*, 3> m_cards{};
    OwnerSetupCard* m_setupCard;
    OwnerTasksCard* m_tasksCard;
    QLabel* m_todayTitle;
    RecordListModel<AppointmentModel> m_todayRows;
    FullHeightListView* m_todayList;
    AppointmentTileDelegate* m_tiles;
    ClientPhoneBook* m_phones;
    QString m_currency;
    QLabel* m_noToday;
    ErrorView* m_todayError;
    QLabel* m_weekTitle;
    QVBoxLayout* m_weekRows;
};
