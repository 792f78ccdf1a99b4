#pragma once

#include "app/core/models/appointment_model.h"
#include "app/core/models/order_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/utils/statistics_figures.h"
#include "app/ui/statistics/ranked_rows.h"
#include "platform/async/cloud_error.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <array>
#include <optional>

class ChangePill;
class CompareRow;
class DeliveryBadge;
class ErrorView;
class FullHeightListView;
class PeriodChip;
class QGridLayout;
class QLabel;
class QStackedWidget;
class ShopTile;
class StatCard;
class StatsCard;

// Section 12 of the shell: the salon's figures over the chosen period on one scrolling page: the
// period chips, four figure cards, the month's comparison with the one before, and the ranked
// lists (services, new, best and returning clients, team members, shop and products), each with
// a dialog for the longer list. The figures are worked out anew from the watched values whenever
// one of them changes; the screen writes only the chosen period. A value that failed shows its
// failure above the figures with "Réessayer", which reads it again, and the figures and lists
// made from it show the failure in their place until it loads.
class StatisticsScreen : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsScreen(state::Container& container, QWidget* parent = nullptr);

    const StatisticsFigures& figures() const { return m_figures; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A ranked list in its card: the first rows, or the empty text.
    struct RankedCard {
        StatsCard* card = nullptr;
        FullHeightListView* list = nullptr;
        RankedRowModel* model = nullptr;
        QLabel* empty = nullptr;
    };

    void buildPage(QWidget* page);
    RankedCard makeRankedCard(const QString& name, QWidget* header = nullptr);
    // The rows, or in place of the empty text the failure of the value they are made from.
    void showRanked(RankedCard& ranked, const char* titleKey, const char* emptyKey, const QList<RankedRow>& rows,
                    int cardLimit, std::optional<int> dialogLimit, bool countInTitle,
                    const std::optional<async::CloudError>& failure);
    void refresh();
    void showFailures();
    void readFailedAgain();
    void arrangeCards(int columns);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;
    QList<AppointmentModel> m_appointments;
    QList<OrderModel> m_orders;
    enum Input { salon, appointments, orders };
    std::array<std::optional<async::CloudError>, 3> m_failures;  // by Input
    StatisticsFigures m_figures;

    QLabel* m_title;
    ErrorView* m_error;
    std::array<PeriodChip*, 5> m_periods{};
    QGridLayout* m_cardGrid;
    int m_cardColumns = 0;
    std::array<StatCard*, 4> m_cards{};
    StatsCard* m_comparison;
    CompareRow* m_thisMonth;
    CompareRow* m_previousMonth;
    QLabel* m_evolution;
    ChangePill* m_change;
    StatsCard* m_reviews;
    QLabel* m_rating;
    QLabel* m_reviewCount;
    QWidget* m_newHeader;
    QLabel* m_newCount;
    QLabel* m_newLabel;
    QWidget* m_recurringHeader;
    QLabel* m_loyal;
    QLabel* m_share;
    StatsCard* m_shop;
    QWidget* m_shopFigures;
    QLabel* m_noOrders;
    std::array<ShopTile*, 3> m_shopTiles{};
    DeliveryBadge* m_pickup;
    DeliveryBadge* m_delivery;
    RankedCard m_services;
    RankedCard m_newClients;
    RankedCard m_topClients;
    RankedCard m_recurring;
    RankedCard m_team;
    RankedCard m_products;
};
