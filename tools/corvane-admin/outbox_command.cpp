#include "tools/corvane-admin/outbox_command.h"

#include "platform/cloudapp/outbox.h"

namespace admin {

QCoro::Task<> printOutbox(Context ctx) {
    const auto messages = co_await cloudapp::Outbox::messages(ctx.db);
    if (messages.empty()) ctx.out << "The outbox is empty.\n";
    for (const auto& m : messages) {
        ctx.out << m.createdAt.toString(Qt::ISODate) << "  " << m.kind << "  to " << m.to << "\n"
                << m.text << "\n";
        if (!m.text.endsWith('\n')) ctx.out << "\n";
    }
    ctx.out.flush();
}

}  // namespace admin
