#pragma once

#include "app/core/models/connect_account.h"
#include "app/core/models/salon_model.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class CartDepositCard;
class ConnectStatusCard;
class LoadPages;
class LocationGate;
class NoShowDepositCard;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Section 14 of the shell, card payments: the salon's payment account as the server side records
// it in the salon document, the way to the provider's onboarding page, a WhatsApp contact with
// the support team until card charges are enabled, and then the two deposit settings. A salon
// without a position first gets the location form in place of the whole page. This application
// never writes the account's state: it asks the server side to refresh it or for an onboarding
// link, and shows what the document holds.
class StripeConnectScreen : public QWidget {
    Q_OBJECT
public:
    explicit StripeConnectScreen(state::Container& container, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSalon(const state::AsyncValue<std::optional<SalonModel>>& salon);
    void showAccount(const state::AsyncValue<ConnectAccount>& account);
    QWidget* accountPage();
    QWidget* introCard();
    QWidget* supportCard();
    void placeDepositCards(const ConnectAccount& account);
    void retranslate();

    QCoro::Task<> syncStatusSilently();
    QCoro::Task<> refresh();
    QCoro::Task<> onboard();
    void contactSupport();
    void setBusy(bool busy);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<SalonModel> m_salon;
    bool m_busy = false;

    LoadPages* m_pages;
    QWidget* m_locationPage;
    LocationGate* m_gate = nullptr;
    QString m_gateSalonId;
    QLabel* m_title;
    QLabel* m_introTitle;
    QLabel* m_introBody;
    QLabel* m_supportTitle;
    QLabel* m_supportBody;
    QPushButton* m_supportButton;
    QWidget* m_support;
    ConnectStatusCard* m_status;
    QVBoxLayout* m_depositsColumn;
    CartDepositCard* m_cartDeposit = nullptr;
    NoShowDepositCard* m_noShowDeposit = nullptr;
    QString m_depositsSalonId;
};
