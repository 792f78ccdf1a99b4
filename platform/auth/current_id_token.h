#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace auth {

// Where a cloud client gets the token it attaches to its requests.
using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>()>;

// The ID token of the user signed in on the default identity client (refreshed when it is
// about to expire), or none when nobody is signed in.
QCoro::Task<std::optional<QString>> currentIdToken();

}  // namespace auth
