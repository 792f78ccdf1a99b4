#pragma once

#include "tools/corvane-admin/admin_context.h"
#include "tools/corvane-admin/demo_plan.h"

#include <qcoro/qcorotask.h>

namespace admin {

inline constexpr int kDefaultDemoAppointments = 300;
// Beyond this the plan, held in memory before it is written, outgrows what a demo needs.
inline constexpr int kMaxDemoAppointments = 20000;

// Fills the salon of the owner with this e-mail with a believable salon's data, in commits of at
// most 500 writes that never split a group of the plan. A seed interrupted half-way is recorded
// in the store (_admin_seeds/<salon id>), and the next run finishes it, with the same documents,
// instead of refusing; a salon that already has its services and no interrupted seed is refused
// with "already-exists".
QCoro::Task<> seedDemo(Context ctx, QString ownerEmail, int appointments);

// The plan's writes in commits of at most limit writes, each group whole in one commit.
std::vector<std::vector<const DemoWrite*>> commitsOf(const DemoPlan& plan, size_t limit);

}  // namespace admin
