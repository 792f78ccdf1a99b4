/*
 * Hands cloud clients the default client's ID token by way of its current User; a failed fetch
 * throws instead of yielding none.
 */
#include "platform/auth/current_id_token.h"

#include "platform/auth/auth.h"

namespace auth {

QCoro::Task<std::optional<QString>> currentIdToken() {
    const std::optional<User> user = Auth::instance().currentUser();
    if (!user) co_return std::nullopt;
    QCoro::Task<QString> getting = user->getIdToken();
    std::optional<QString> token = co_await std::move(getting);
    co_return token;
}

}  // namespace auth
