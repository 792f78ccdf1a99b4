/*
 * Follows the signed-in user and loads the matching user record. The auth stream drives
 * userModelProvider: another user id starts a new load, while a token refresh for the same id does
 * not. The record is fetched through the shared AuthService.
 */
#include "app/core/providers/auth_providers.h"

#include "platform/async/clock.h"
#include "platform/auth/auth.h"
#include "platform/state/container.h"

#include <chrono>

namespace {

constexpr int kUserModelTries = 3;
constexpr std::chrono::seconds kWaitBetweenTries{3};

QCoro::Task<std::optional<UserModel>> loadUserModel(state::Ref& ref) {
    // While the auth state has no value yet, this counts as signed out and gives no record.
    const std::optional<auth::User> user = ref.watch(authStateProvider).valueOr(std::nullopt);
    if (!user) co_return std::nullopt;
    const QString uid = user->uid;
    for (int attempt = 0; attempt < kUserModelTries; ++attempt) {
        // The first try starts at once, so three tries include at most two waits, 6 seconds in
        // all. Only an empty result is tried again; an exception leaves the loop and ends the
        // load.
        if (attempt > 0) {
            QCoro::Task<> waiting = async::Clock::instance().sleep(kWaitBetweenTries);
            co_await std::move(waiting);
        }
        // Reading through the ref after each wait also ends a run that a newer one replaced:
        // the ref of a finished run refuses with "cancelled".
        const std::shared_ptr<AuthService> service = ref.read(authServiceProvider);
        QCoro::Task<std::optional<UserModel>> loading = service->getUserModel(uid);
        std::optional<UserModel> model = co_await std::move(loading);
        if (model) co_return model;
    }
    co_return std::nullopt;
}

// Signed out maps to an empty id, so signing in and signing out both count as changes for
// distinctBy.
std::optional<QString> uidOf(const std::optional<auth::User>& user) {
    return user ? std::optional(user->uid) : std::nullopt;
}

}  // namespace

const state::StreamProvider<std::optional<auth::User>> authStateProvider([](state::Ref&) {
    return auth::Auth::instance().idTokenChanges().distinctBy(&uidOf);
});

const state::Provider<std::shared_ptr<AuthService>> authServiceProvider(
    [](state::Ref&) { return std::make_shared<AuthService>(); });

const state::FutureProvider<std::optional<UserModel>> userModelProvider(&loadUserModel);
