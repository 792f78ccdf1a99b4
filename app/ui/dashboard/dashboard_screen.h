#pragma once

#include "app/core/models/appointment_model.h"
#include "platform/state/watcher.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QWidget>
#include <array>

class AppointmentTile;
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
// task cards, today's appointments and the week by day. It writes nothing; it shows again
// whenever a value it follows changes, reading "now" at that moment (no timer moves it on).
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(state::Container& container, QWidget* parent = nullptr);

    // The tiles of today's list, in their order.
    QList<AppointmentTile*> todayTiles() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showHeader();
    void showFigures(const DashboardFigures& figures);
    void showToday(const QList<AppointmentModel>& today);
    void showWeek(const DashboardFigures& figures);

    state::Container& m_container;
    state::Watcher m_watch;
    bool m_ready = false;

    QLabel* m_greeting;
    QLabel* m_date;
    QWidget* m_salonChip;
    QLabel* m_salonName;
    QHBoxLayout* m_figures;
    std::array<StatCard*, 3> m_cards{};
    QLabel* m_todayTitle;
    QVBoxLayout* m_todayList;
    QLabel* m_noToday;
    QMap<QString, AppointmentTile*> m_tiles;
    QLabel* m_weekTitle;
    QVBoxLayout* m_weekRows;
};
