#pragma once

#include "app/core/models/user_model.h"
#include "platform/state/watcher.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyButton;
class Chip;
class QLabel;
class QPushButton;

// Section 13 of the shell: the signed-in owner's account details, the password-reset e-mail, the
// interface language and the deletion of the account with all its data after two confirmations.
// The deletion is refused before anything is deleted when the sign-in is not recent; the owner
// is then asked to sign in again and can retry.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(state::Container& container, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* accountCard();
    QWidget* securityCard();
    QWidget* languageCard();
    QWidget* dangerZone();
    void retranslate();
    void showUser(const std::optional<UserModel>& user);
    void showLanguage(const QString& code);

    QCoro::Task<> resetPassword();
    QCoro::Task<> deleteAccount();
    void setDeleting(bool deleting);

    state::Container& m_container;
    state::Watcher m_watch;
    std::optional<UserModel> m_user;
    bool m_deleting = false;

    QLabel* m_title;
    QLabel* m_accountTitle;
    QLabel* m_securityTitle;
    QLabel* m_languageTitle;
    QLabel* m_dangerTitle;
    QLabel* m_dangerText;
    struct InfoRow {
        QLabel* label;
        QLabel* value;
    };
    InfoRow m_email{};
    InfoRow m_name{};
    InfoRow m_phone{};
    InfoRow m_city{};
    QPushButton* m_reset;
    QList<Chip*> m_chips;
    BusyButton* m_delete;
};
