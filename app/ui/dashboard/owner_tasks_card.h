#pragma once

#include "app/core/models/owner_task.h"
#include "app/ui/dashboard/dashboard_list_card.h"

// "Tâches à faire": what waits for the owner now, with its count, each leading to its section.
class OwnerTasksCard : public DashboardListCard {
    Q_OBJECT
public:
    static inline const QString kPreferenceKey = QStringLiteral("ownerTasksCollapsed");

    explicit OwnerTasksCard(QWidget* parent = nullptr);

    void setTasks(const QList<OwnerTask>& tasks);

    // What the line of a task shows (its count in the title) and where it leads.
    static DashboardTileMeta meta(const OwnerTask& task);

protected:
    void showLines() override;

private:
    QList<OwnerTask> m_tasks;
};
