/*
 * Signs out in a detached task and invalidates the identity and user record at once, whatever
 * becomes of that task.
 */
#include "app/ui/shell/sign_out.h"

#include "app/core/providers/auth_providers.h"
#include "platform/async/detach.h"
#include "platform/state/container.h"

#include <QDebug>

// The service is passed by value so that the coroutine holds its own share of it until it ends.
QCoro::Task<> signOutQuietly(std::shared_ptr<AuthService> service) {
    try {
        QCoro::Task<> done = service->signOut();
        co_await std::move(done);
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("⚠️ AuthService: sign-out failed (%1)").arg(QString::fromUtf8(e.what()));
    }
}

void signOutOwner(state::Container& container) {
    async::detach(signOutQuietly(container.read(authServiceProvider)), QStringLiteral("Signing out"));
    container.invalidate(authStateProvider);
    container.invalidate(userModelProvider);
}
