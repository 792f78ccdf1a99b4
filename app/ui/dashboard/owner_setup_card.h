#pragma once

#include "app/core/models/setup_task.h"
#include "app/ui/dashboard/dashboard_list_card.h"

// "Configurer votre salon": the salon's features not set up yet, each leading to the section
// where it is set up, each dismissable for good (dismissRequested(); its screen writes it).
class OwnerSetupCard : public DashboardListCard {
    Q_OBJECT
public:
    static inline const QString kPreferenceKey = QStringLiteral("ownerSetupCollapsed");

    explicit OwnerSetupCard(QWidget* parent = nullptr);

    void setTasks(const QList<SetupTask>& tasks);

    // What the line of a set-up task shows and where it leads.
    static DashboardTileMeta meta(SetupTaskKey key);

signals:
    void dismissRequested(SetupTaskKey key);

protected:
    void showLines() override;

private:
    DashboardTile* makeTile(const SetupTask& task);

    QList<SetupTask> m_tasks;
};
