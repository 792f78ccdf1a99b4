#pragma once

#include "app/core/models/salon_model.h"
#include "app/core/models/team_member_model.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class LoadPages;
class PacksTab;
class PriorityTab;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class ServicesTab;

// Section 4 of the shell: the salon's services, its packs and the order in which team members
// are proposed for each service, on three tabs. Everything lives in the salon document; every
// change is one transaction on the list as stored at that moment (CatalogueChanges), and the live
// salon brings it back. The chosen tab and filter stay while other sections are shown.
class ServicesPacksScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { servicesTab = 0, packsTab = 1, priorityTab = 2 };

    explicit ServicesPacksScreen(state::Container& container, QWidget* parent = nullptr);

    int currentTab() const;
    void setCurrentTab(int tab);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void showTeam(const state::AsyncValue<QList<TeamMemberModel>>& team);
    void showData();
    void retranslate();

    void showServiceDialog(std::optional<firestore::Map> service);
    void showPackDialog(std::optional<firestore::Map> pack);
    // The pack check, the confirmation, then the delete; false when the service stays. Throws the
    // write's error.
    QCoro::Task<bool> deleteService(firestore::Map service);
    QCoro::Task<> deleteServiceFromCard(firestore::Map service);
    QCoro::Task<> deletePack(firestore::Map pack);
    QCoro::Task<> movePriority(QString serviceName, QString memberName, int step);
    void showFailure(const std::exception& error);
    // The tabs' buttons stay disabled while a write they started runs.
    void setWriting(bool writing);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;
    QList<TeamMemberModel> m_team;
    std::optional<QString> m_teamError;

    LoadPages* m_pages = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_add = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_tabPages = nullptr;
    ServicesTab* m_services = nullptr;
    PacksTab* m_packs = nullptr;
    PriorityTab* m_priority = nullptr;
};
