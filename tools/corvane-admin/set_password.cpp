/*
 * Generates a password, stores it through the embedded identity backend on the context's database,
 * and prints it with the account it now belongs to.
 */
#include "tools/corvane-admin/set_password.h"

#include "platform/auth/embedded_identity_backend.h"
#include "tools/corvane-admin/password_input.h"

namespace admin {

QCoro::Task<> setPassword(Context ctx, QString email) {
    const QString password = generatedPassword();
    auth::EmbeddedIdentityBackend identity(ctx.db);
    auto setPasswordTask = identity.setPassword(email, password);
    const auth::User user = co_await std::move(setPasswordTask);
    // Reached only when the await above returns without throwing, so a failed change prints no
    // password.
    ctx.out << "New password of " << user.email << " (user " << user.uid
            << "); every session of the account has ended.\n"
            << "Password (shown only now): " << password << "\n";
    ctx.out.flush();
}

}  // namespace admin
