#pragma once

#include "app/core/models/promotion_model.h"
#include "app/core/models/salon_model.h"
#include "platform/state/watcher.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class ErrorView;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingCard;

// Section 9 of the shell: the salon's promotions in an automatic and a manual group under two
// counters, each promotion on a card with its switch and delete button, the button that opens the
// new-promotion dialog, and the loyalty, smart-discount and review-reward settings with their
// dialogs. The live promotions and salon bring every change back; the screen keeps only its
// show-inactive choice and collapsed groups, which last as long as the section.
//
// Every write says when it fails (a red message), and the switch it came from shows the stored
// value again; a switch or delete button is disabled while its own write runs.
class PromotionsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PromotionsScreen(state::Container& container, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showPromotions(const state::AsyncValue<QList<PromotionModel>>& promotions);
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void showList();
    void addGroup(const QString& key, const QList<PromotionModel>& promotions);
    void showSettings();
    void retranslate();

    void openNewPromotion();
    void openLoyaltyDialog();
    void openAiPromoDialog();
    void openReviewDialog(bool forceEnable);
    QCoro::Task<> switchPromotion(QString promotionId, bool on);
    QCoro::Task<> deletePromotion(QString promotionId);
    QCoro::Task<> switchLoyalty(bool on);
    QCoro::Task<> switchAiPromos(bool on);
    QCoro::Task<> switchReviewReward(bool on);
    // Runs a write of a settings card with its switch disabled; a failure is said and the card
    // shows the stored value again.
    QCoro::Task<> writeSetting(SettingCard* card, std::function<QCoro::Task<>()> write);
    void showFailure(const char* key, const std::exception& error);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;
    QList<PromotionModel> m_promotions;
    bool m_showInactive = false;
    QSet<QString> m_collapsed;  // "ai", "manual"
    QSet<QString> m_busy;       // promotions whose switch or delete is being written

    QLabel* m_title = nullptr;
    QPushButton* m_create = nullptr;
    QWidget* m_loading = nullptr;
    ErrorView* m_error = nullptr;
    QWidget* m_data = nullptr;
    QLabel* m_activeValue = nullptr;
    QLabel* m_activeLabel = nullptr;
    QLabel* m_totalValue = nullptr;
    QLabel* m_totalLabel = nullptr;
    QLabel* m_listHeading = nullptr;
    QPushButton* m_showInactiveButton = nullptr;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_settingsHeading = nullptr;
    SettingCard* m_loyalty = nullptr;
    SettingCard* m_aiPromos = nullptr;
    SettingCard* m_reviewReward = nullptr;
};
