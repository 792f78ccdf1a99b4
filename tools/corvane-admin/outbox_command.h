#pragma once

#include "tools/corvane-admin/admin_context.h"

#include <qcoro/qcorotask.h>

namespace admin {

// Prints the outbox of the embedded backends, oldest message first.
QCoro::Task<> printOutbox(Context ctx);

}  // namespace admin
