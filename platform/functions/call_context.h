#pragma once

#include <QString>
#include <optional>

namespace functions {

// What a function learns about its caller besides the data: the signed-in user, if any, as the
// identity service vouches for it (never a value the caller put in the data).
struct CallContext {
    std::optional<QString> uid;
};

}  // namespace functions
