#pragma once

#include "app/core/models/charge_model.h"
#include "app/core/models/salon_model.h"
#include "app/core/utils/finance_month.h"
#include "app/ui/finances/charge_list.h"
#include "platform/state/watcher.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class DatabaseService;
class ErrorView;
class QLabel;
class QPushButton;
class QStackedWidget;
class StatCard;

// Section 7 of the shell: one month at a time, the revenue of its completed appointments, the
// charges the owner filed under it and what remains, with the month's charges listed; the owner
// moves from month to month, adds a charge and deletes one after confirming. Figures are read
// once per load (on the first salon value, on each month change, after each add and delete); a
// load answered after another one was started is dropped, so the figures always belong to the
// month shown. A failed load shows its error with a retry.
class FinancesScreen : public QWidget {
    Q_OBJECT
public:
    explicit FinancesScreen(state::Container& container, QWidget* parent = nullptr);

    const FinanceMonth& month() const { return m_month; }
    bool isLoading() const { return m_loading; }
    ChargeList* chargeList() const { return m_list; }
    const QList<ChargeModel>& charges() const { return m_charges; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildBody(QWidget* body);
    void showSalon(const std::optional<SalonModel>& salon);
    void requestLoad();
    QCoro::Task<> loadData(QString salonId);
    void stepMonth(FinanceMonth month);
    void openAddCharge();
    static QCoro::Task<> addAndReload(QPointer<FinancesScreen> self, std::shared_ptr<const DatabaseService> db,
                                      QString salonId, ChargeModel charge);
    QCoro::Task<> confirmDelete(ChargeModel charge);
    void showMonth();
    void showFigures();
    QString currency() const;

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;
    FinanceMonth m_month;
    std::optional<double> m_revenue;
    QList<ChargeModel> m_charges;
    bool m_loading = true;
    std::optional<QString> m_loadedSalonId;  // of the last load
    bool m_loadRequested = false;
    int m_loadSerial = 0;  // the latest load; an older one's answer is dropped

    QLabel* m_title;
    QPushButton* m_previous;
    QLabel* m_monthLabel;
    QPushButton* m_next;
    QStackedWidget* m_pages;
    ErrorView* m_error;
    std::array<StatCard*, 3> m_cards{};
    QLabel* m_chargesHeading;
    QPushButton* m_add;
    QStackedWidget* m_listPages;
    QLabel* m_empty;
    ChargeListModel* m_model;
    ChargeList* m_list;
};
