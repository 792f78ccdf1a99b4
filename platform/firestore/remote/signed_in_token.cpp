/*
 * Passes each ID token change of the auth side on to the backend: no user clears the token at
 * once, while a user starts an asynchronous read whose result is set when it arrives.
 */
#include "platform/firestore/remote/signed_in_token.h"

#include "platform/auth/auth.h"
#include "platform/firestore/remote/remote_backend.h"

#include <qcoro/qcorotask.h>

namespace firestore::remote {

namespace {

// None when the user is no longer the signed-in one: the sign-out that follows clears it.
QCoro::Task<std::optional<QString>> tokenOf(auth::User user) {
    try {
        QCoro::Task<QString> getting = user.getIdToken();
        std::optional<QString> token = co_await std::move(getting);
        co_return token;
    } catch (const async::CloudError&) {
        co_return std::nullopt;
    }
}

}  // namespace

SignedInToken::SignedInToken(RemoteBackend& backend, const auth::Auth& auth) : m_context(std::make_unique<QObject>()) {
    m_changes = auth.idTokenChanges().subscribe([&backend, context = m_context.get()](const std::optional<auth::User>& user) {
        if (!user) {
            backend.setIdToken({});
            return;
        }
        // Destroying the context drops a callback still due, and a read that failed leaves the
        // backend's token as it is.
        QCoro::connect(tokenOf(*user), context, [&backend](const std::optional<QString>& token) {
            if (token) backend.setIdToken(*token);
        });
    });
}

}  // namespace firestore::remote
