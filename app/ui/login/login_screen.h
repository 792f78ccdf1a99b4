#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class DirectionalLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class AuthService;
namespace state {
class Container;
}

// The screen shown while nobody is signed in: an owner signs in with e-mail and password, asks
// for a password-reset e-mail, or reads why accounts are created in the mobile app. Its texts,
// the error shown included, follow a change of the interface language at once.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    // The host's channel and the method that the sign-in calls once after a keychain failure.
    static inline const QString setupChannel = QStringLiteral("com.quorlin.corvaneDesktop/setup");
    static inline const QString disableKeychainGroupMethod = QStringLiteral("disableKeychainGroup");

    // The text of initialMessageKey starts in the error box (the owner gate's refusal); none
    // leaves it hidden.
    explicit LoginScreen(state::Container& container, const char* initialMessageKey = nullptr,
                         QWidget* parent = nullptr);

    std::optional<QString> errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }

    // One sign-in attempt with the fields' trimmed texts. A keychain failure is answered once by
    // asking the host to drop the keychain group and trying again (isRetry marks that second try).
    QCoro::Task<> signIn(bool isRetry = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    AuthService& authService() const;
    // Shows the error that message words in the active language; an empty one hides the box.
    void setError(std::function<QString()> message);
    void showError();
    void setBusy(bool busy);
    void startSignIn();
    QWidget* buildForm();
    void retranslate();
    void followDirection();

    state::Container& m_container;
    DirectionalLabel* m_welcome;
    DirectionalLabel* m_intro;
    DirectionalLabel* m_emailLabel;
    DirectionalLabel* m_passwordLabel;
    QLabel* m_noAccount;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QPushButton* m_forgot;
    QPushButton* m_submit;
    QPushButton* m_createAccount;
    QFrame* m_errorBox;
    QLabel* m_errorLabel;
    std::function<QString()> m_errorMessage;
    std::optional<QString> m_error;
    // Disables the sign-in button. Return may start an attempt while one runs; each attempt sets
    // and clears the flag on its own.
    bool m_busy = false;
};
