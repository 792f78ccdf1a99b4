#pragma once

#include "app/core/models/connect_account.h"
#include "app/ui/kit/card_frame.h"
#include "platform/async/cloud_error.h"

#include <variant>

class BusyButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Spinner;

// The payment account's state: an icon in the state's colour, its title and one line, the
// requirements still due while it is pending, and its buttons (refresh once connected, the
// onboarding link until it is active), both disabled while one of them runs. Until the account is
// read it says so with a spinner, and a failed read shows the error with a retry button, never
// "not connected".
class ConnectStatusCard : public CardFrame {
    Q_OBJECT
public:
    explicit ConnectStatusCard(QWidget* parent = nullptr);

    void showLoading();
    // A failed read, told in the interface language (again after each change of language).
    void showError(const async::CloudError& error);
    void showAccount(const ConnectAccount& account);
    void setBusy(bool busy);

signals:
    void onboardRequested();
    void refreshRequested();
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Loading {};
    struct Failed {
        async::CloudError error;
    };
    void render();

    std::variant<Loading, Failed, ConnectAccount> m_shown;
    bool m_busy = false;

    QLabel* m_icon;
    Spinner* m_spinner;
    QLabel* m_title;
    QLabel* m_line;
    QWidget* m_requirements;
    QLabel* m_requirementsLabel;
    QVBoxLayout* m_requirementLines;
    QPushButton* m_refresh;
    BusyButton* m_main;
    QPushButton* m_retry;
};
