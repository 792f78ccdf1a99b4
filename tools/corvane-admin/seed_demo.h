#pragma once

#include "tools/corvane-admin/admin_context.h"

#include <qcoro/qcorotask.h>

namespace admin {

inline constexpr int kDefaultDemoAppointments = 300;

// Fills the salon of the owner with this e-mail with a believable salon's data.
QCoro::Task<> seedDemo(Context ctx, QString ownerEmail, int appointments);

}  // namespace admin
