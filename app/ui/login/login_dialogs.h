#pragma once

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;
namespace async {
class Clock;
}

// Sends the password-reset e-mail to an address; fails as the identity service does.
using PasswordResetSender = std::function<QCoro::Task<>(QString email)>;

// "Réinitialiser le mot de passe": an e-mail field with "Annuler" and "Envoyer". Envoyer with a
// blank field does nothing; otherwise it sends, closes the dialog whatever the answer, and on
// success confirms with a floating message timed by clock. Completes when the dialog closes.
QCoro::Task<> showForgotPasswordDialog(QWidget* window, PasswordResetSender send, async::Clock& clock);

// "Inscription sur mobile": why accounts are created in the mobile app, closed by "Compris".
QCoro::Task<> showCreateAccountInfoDialog(QWidget* window);
