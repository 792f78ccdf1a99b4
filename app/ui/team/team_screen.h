#pragma once

#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Chip;
class LoadPages;
class PriorityTab;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

// Section 5 of the shell, the salon's team: a grid of the members by name, and, by service, the
// order in which the booking proposes them (the same ranking as the services section's priority
// tab). Members are added with their role, a manager's PIN and their services; a member's
// services and days away are changed in its dialog, which also removes it. The chosen mode stays
// while other sections are shown.
class TeamScreen : public QWidget {
    Q_OBJECT
public:
    enum class Mode { members, services };

    explicit TeamScreen(state::Container& container, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTeam(const state::AsyncValue<QList<TeamMemberModel>>& team);
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void showMembers();
    // Gives the grid's cards the height that their share of the width asks for.
    void fitCards();
    void showPriorities();
    void retranslate();

    void addMember();
    void editMember(const TeamMemberModel& member);
    QCoro::Task<> movePriority(QString serviceName, QString memberName, int step);

    state::Container& m_container;
    state::Watcher m_watch;
    Mode m_mode = Mode::members;
    std::optional<SalonModel> m_salon;
    std::optional<QString> m_salonError;
    bool m_salonLoading = true;
    QList<TeamMemberModel> m_team;
    std::optional<QString> m_teamError;
    bool m_teamLoading = true;
    bool m_moving = false;

    QLabel* m_title;
    QPushButton* m_add;
    Chip* m_byMember;
    Chip* m_byService;
    QStackedWidget* m_body;
    LoadPages* m_members;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;
    QScrollArea* m_gridScroll;
    QGridLayout* m_grid;
    LoadPages* m_services;
    PriorityTab* m_priority;
};
