#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/state/watcher.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AgendaGrid;
class AgendaHeader;
class AgendaTimeColumn;
class AgendaToolbar;
class ErrorView;
class QScrollArea;
class QStackedWidget;

// Section 1 of the shell: one day of the salon on a time grid, a column per active team member,
// each appointment a block that opens its detail. The day's appointments and the team are
// followed live; while either loads the last list received (or none) stays, and when either
// read failed its error shows with "Réessayer" in place of the grid.
// The member header and the columns scroll sideways together, whichever one moves, and both can
// be dragged with the mouse; the hours scroll up and down with the columns.
class AgendaScreen : public QWidget {
    Q_OBJECT
public:
    explicit AgendaScreen(state::Container& container, QWidget* parent = nullptr);

    AgendaToolbar* toolbar() const { return m_toolbar; }
    AgendaHeader* header() const { return m_header; }
    AgendaGrid* grid() const { return m_grid; }
    AgendaTimeColumn* timeColumn() const { return m_timeColumn; }
    QScrollArea* headerArea() const { return m_headerArea; }
    QScrollArea* gridArea() const { return m_gridArea; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGridCard();
    void showDay();
    void showFailure();
    void setDate(const QDateTime& date);
    QCoro::Task<> pickDate(QLocale locale);
    void refresh();

    state::Container& m_container;
    state::Watcher m_watch;
    QDateTime m_selected;
    QList<TeamMemberModel> m_team;
    QList<AppointmentModel> m_appointments;
    std::shared_ptr<const QList<AppointmentModel>> m_shownDay;  // the provider's list m_appointments came from
    std::optional<QString> m_dayFailure;
    std::optional<QString> m_teamFailure;

    AgendaToolbar* m_toolbar = nullptr;
    AgendaHeader* m_header = nullptr;
    AgendaGrid* m_grid = nullptr;
    AgendaTimeColumn* m_timeColumn = nullptr;
    QScrollArea* m_headerArea = nullptr;
    QScrollArea* m_timeArea = nullptr;
    QScrollArea* m_gridArea = nullptr;
    QWidget* m_besideVerticalBar = nullptr;  // keeps the header as wide as the grid's viewport
    QWidget* m_underTimes = nullptr;          // keeps the hours as high as the grid's viewport
    QStackedWidget* m_dayPages = nullptr;     // the grid, or the failure in its place
    ErrorView* m_error = nullptr;
};
