#pragma once

#include "tools/corvane-admin/admin_context.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace admin {

struct OwnerRequest {
    QString email;
    QString fullName;
    std::optional<QString> password;  // none: a fresh one is generated and shown once
};

struct CreatedOwner {
    QString uid;
    QString salonId;
};

// Creates an owner account with its users/<uid> document ("owner") and an empty salon, all in
// one commit. A generated password is printed once the account is stored.
QCoro::Task<CreatedOwner> createOwner(Context ctx, OwnerRequest request);

}  // namespace admin
