#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What a signed-in account whose user record could not be loaded sees: a short text,
// "Réessayer" to load the record again and "Se déconnecter" to leave.
class AccountUnavailableView : public QWidget {
    Q_OBJECT
public:
    explicit AccountUnavailableView(QWidget* parent = nullptr);
    // While the record loads again, "Réessayer" cannot be pressed a second time.
    void setBusy(bool busy);

signals:
    void retryRequested();
    void signOutRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_text;
    QPushButton* m_retry;
    QPushButton* m_signOut;
};
