#pragma once

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class AuthService;
namespace state {
class Container;
}

// The screen shown while nobody is signed in: an owner signs in with e-mail and password, asks
// for a password-reset e-mail, or reads why accounts are created in the mobile app. All its
// texts are French, whatever the interface language.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    // The host's channel and the method that the sign-in calls once after a keychain failure.
    static inline const QString setupChannel = QStringLiteral("com.quorlin.corvaneDesktop/setup");
    static inline const QString disableKeychainGroupMethod = QStringLiteral("disableKeychainGroup");

    // initialMessage starts in the error box (the owner gate's refusal); none leaves it hidden.
    explicit LoginScreen(state::Container& container, std::optional<QString> initialMessage = std::nullopt,
                         QWidget* parent = nullptr);

    std::optional<QString> errorText() const { return m_error; }
    bool isBusy() const { return m_busy; }

    // One sign-in attempt with the fields' trimmed texts. A keychain failure is answered once by
    // asking the host to drop the keychain group and trying again (isRetry marks that second try).
    QCoro::Task<> signIn(bool isRetry = false);

private:
    AuthService& authService() const;
    void setError(std::optional<QString> text);
    void setBusy(bool busy);
    QWidget* buildForm();

    state::Container& m_container;
    QLineEdit* m_email;
    QLineEdit* m_password;
    QPushButton* m_submit;
    QFrame* m_errorBox;
    QLabel* m_errorLabel;
    std::optional<QString> m_error;
    // Disables the sign-in button. Return may start an attempt while one runs; each attempt sets
    // and clears the flag on its own.
    bool m_busy = false;
};
