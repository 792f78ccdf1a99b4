#include "tools/corvane-admin/seed_demo.h"

#include "platform/async/cloud_error.h"

namespace admin {

QCoro::Task<> seedDemo(Context, QString, int) {
    throw async::CloudError("unimplemented", "seed-demo is not available yet");
    co_return;
}

}  // namespace admin
