/*
 * Two nested gates choose what the window shows by watching providers in the state container.
 * AuthGate follows the identity state and, for a signed-in user, shows a UserTypeGate, which
 * follows the user record and picks the shell, a refusal, an error or a retry view. Each gate puts
 * its views in its own GateSlot under a key from its enum. Retry and sign-out act on the container
 * or the service, and the gates change view when the watched state does.
 */
#include "app/ui/startup/auth_gates.h"

#include "app/core/providers/auth_providers.h"
#include "app/ui/startup/account_unavailable_view.h"
#include "app/ui/shell/desktop_shell.h"
#include "app/ui/startup/gate_slot.h"
#include "app/ui/login/login_screen.h"
#include "app/ui/shell/sign_out.h"
#include "app/ui/kit/error_view.h"
#include "app/ui/kit/loading_view.h"
#include "app/core/services/translate.h"
#include "platform/async/detach.h"
#include "platform/async/post.h"
#include "platform/state/container.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// Runs in the initialiser lists, so the slot exists before the constructor body starts watching
// and a callback can use it.
GateSlot* fillWithSlot(QWidget* gate) {
    auto* layout = new QVBoxLayout(gate);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slot = new GateSlot;
    layout->addWidget(slot);
    return slot;
}

// These keys and those of UserView overlap in value, which is harmless because each slot receives
// keys from one enum.
enum AuthView { AuthSpinner, AuthSignIn, AuthSignedIn };
enum UserView { UserSpinner, UserLoadFailed, UserUnavailable, UserOwner, UserRefused };

}  // namespace

// The container is captured by reference in the callback and the view factories, so it must
// outlive the gate.
AuthGate::AuthGate(state::Container& container, QWidget* parent)
    : QWidget(parent), m_watch(container, this), m_slot(fillWithSlot(this)) {
    // There are two levels of absence: no value at all means still unknown and gives the spinner,
    // while a value holding no user means signed out.
    m_watch.watch(authStateProvider, [this, &container](const state::AsyncValue<std::optional<auth::User>>& auth) {
        // A failed identity state, like a signed-out one, asks for a sign-in.
        if (auth.hasError() || (auth.hasValue() && !auth.value()))
            m_slot->show(AuthSignIn, [&container] { return new LoginScreen(container); });
        else if (auth.hasValue())
            m_slot->show(AuthSignedIn, [&container] { return new UserTypeGate(container); });
        else
            m_slot->show(AuthSpinner, [] { return new LoadingView; });
    });
}

QWidget* AuthGate::view() const { return m_slot->view(); }

UserTypeGate::UserTypeGate(state::Container& container, QWidget* parent)
    : QWidget(parent), m_watch(container, this), m_slot(fillWithSlot(this)) {
    m_watch.watch(userModelProvider, [this, &container](const state::AsyncValue<std::optional<UserModel>>& record) {
        // Null when the slot is still empty or holds another view; read before anything below
        // replaces the view.
        auto* unavailable = qobject_cast<AccountUnavailableView*>(m_slot->view());
        if (record.isLoading()) {
            // The spinner only for the first evaluation; loading again after a result (an error
            // included), that result's view stays.
            if (!m_slot->view()) m_slot->show(UserSpinner, [] { return new LoadingView; });
            else if (unavailable) unavailable->setBusy(true);
            return;
        }
        if (record.hasError()) {
            m_slot->show(UserLoadFailed, [] { return new ErrorView(i18n::tr("common_loading_error")); });
            return;
        }
        // Loading and failure have returned above, so a result is present, though it may hold no
        // record.
        const std::optional<UserModel>& user = record.value();
        if (!user) {
            m_slot->show(UserUnavailable, [&container] {
                auto* view = new AccountUnavailableView;
                // The view is also the context object, so the connection ends with it. The new
                // read comes back through the loading branch above, which disables the retry
                // button.
                QObject::connect(view, &AccountUnavailableView::retryRequested, view,
                                 [&container] { container.invalidate(userModelProvider); });
                QObject::connect(view, &AccountUnavailableView::signOutRequested, view,
                                 [&container] { signOutOwner(container); });
                return view;
            });
            // A retry that again finds no record must re-enable the button the loading branch
            // disabled.
            if (auto* view = qobject_cast<AccountUnavailableView*>(m_slot->view())) view->setBusy(false);
        } else if (user->userType() == UserType::owner) {
            m_slot->show(UserOwner, [&container] { return new DesktopShell(container); });
        } else {
            m_slot->show(UserRefused, [&container] { return new LoginScreen(container, ownersOnlyMessageKey); });
            // After this frame, never inside it: the account leaves, and once the identity state
            // reports it the authentication gate shows a plain sign-in screen.
            std::shared_ptr<AuthService> service = container.read(authServiceProvider);
            // The task holds the service itself and not the gate, which may be gone by the time
            // the task runs.
            async::post([service] { async::detach(signOutQuietly(service), QStringLiteral("Signing out")); });
        }
    });
}

QWidget* UserTypeGate::view() const { return m_slot->view(); }

// The error view gets its text from this gate, so the gate has to renew it; AccountUnavailableView
// renews its own.
void UserTypeGate::changeEvent(QEvent* event) {
    auto* failed = qobject_cast<ErrorView*>(m_slot->view());
    if (event->type() == QEvent::LanguageChange && failed) failed->setMessage(i18n::tr("common_loading_error"));
    QWidget::changeEvent(event);
}
