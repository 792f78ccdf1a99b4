#pragma once

#include "tools/corvane-admin/admin_context.h"

#include <qcoro/qcorotask.h>

namespace admin {

// Gives the account with this e-mail a new generated password, printed once it is stored, and
// ends every session of the account: the way back in for an owner who forgot the password.
QCoro::Task<> setPassword(Context ctx, QString email);

}  // namespace admin
