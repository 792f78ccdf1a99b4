#pragma once

#include "app/core/models/user_model.h"
#include "app/core/services/auth_service.h"
#include "platform/auth/user.h"
#include "platform/state/providers.h"

#include <memory>
#include <optional>

// Who is signed in. The identity client yields on every change of the ID token, refreshes
// included; this provider passes a value on only when the signed-in user's id changes, so that
// the user record and everything that follows the signed-in user are not evaluated again by a
// token refresh (the load of the user record itself forces one).
extern const state::StreamProvider<std::optional<auth::User>> authStateProvider;

// The one AuthService of the application.
extern const state::Provider<std::shared_ptr<AuthService>> authServiceProvider;

// The signed-in account's user record, or none: up to three tries, three seconds apart.
extern const state::FutureProvider<std::optional<UserModel>> userModelProvider;
