#include "platform/auth/current_id_token.h"

#include "platform/auth/auth.h"

namespace auth {

QCoro::Task<std::optional<QString>> currentIdToken() {
    const std::optional<User> user = Auth::instance().currentUser();
    if (!user) co_return std::nullopt;
    co_return co_await user->getIdToken();
}

}  // namespace auth
