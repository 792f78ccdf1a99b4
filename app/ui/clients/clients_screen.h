#pragma once

#include "app/core/models/client_summary_model.h"
#include "app/core/models/periods.h"
#include "app/core/models/salon_model.h"
#include "app/core/services/blacklist_service.h"
#include "app/ui/clients/client_rows.h"
#include "platform/state/async_value.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <array>
#include <optional>

class BlacklistView;
class Chip;
class ClientTable;
class ClientTableModel;
class LoadPages;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// Section 6 of the shell: the salon's clients as the server side summarises them, read only, in
// three tabs: the clients of the mobile app and the walk-in clients, each a ranked table to
// search and sort, and the salon's blocked numbers. The period lives in clientsPeriodProvider;
// the tab, sort and search belong to the screen and stay while the summaries load again (which
// every change of the salon's document causes, a block or an unblock included): a reload keeps
// the table on screen, and only the first load shows the spinner.
class ClientsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClientsScreen(state::Container& container, QWidget* parent = nullptr);

    ClientsTab tab() const { return m_tab; }
    ClientsSort sort() const { return m_sort; }
    const QString& search() const { return m_search; }
    ClientTable* table() const { return m_table; }
    BlacklistView* blacklistView() const { return m_blacklistView; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildBody(QWidget* body);
    void showSummaries(const state::AsyncValue<QList<ClientSummaryModel>>& summaries);
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void followBlacklist(const QString& salonId);
    void readBlacklistAgain();
    void setTab(ClientsTab tab);
    void setSort(ClientsSort sort);
    void showSort();
    void refreshRows();
    void retranslate();

    void openClient(const ClientSummaryModel& summary);
    void openBlockDialog();
    QCoro::Task<> block(QString name, QString phone);
    QCoro::Task<> unblock(BlacklistEntry entry);
    QDateTime now() const;

    state::Container& m_container;
    state::Watcher m_watch;
    BlacklistService m_blacklist;
    async::Subscription m_blacklistFeed;
    QString m_blacklistSalonId;
    std::optional<SalonModel> m_salon;

    ClientsTab m_tab = ClientsTab::app;
    ClientsSort m_sort = ClientsSort::revenue;
    QString m_search;
    ClientRows m_rows;
    std::shared_ptr<const QList<ClientSummaryModel>> m_shownSummaries;

    LoadPages* m_pages;
    QLabel* m_title;
    QLabel* m_count;
    QWidget* m_periodChips;
    std::array<Chip*, 3> m_periods{};
    std::array<Chip*, 3> m_tabs{};
    QWidget* m_searchRow;
    QLineEdit* m_searchField;
    QToolButton* m_sortButton;
    QStackedWidget* m_content;
    ClientTableModel* m_model;
    ClientTable* m_table;
    QLabel* m_emptyText;
    BlacklistView* m_blacklistView;
};
