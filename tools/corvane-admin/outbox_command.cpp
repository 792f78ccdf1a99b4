/*
 * Prints each message as a heading line and its text, with an empty line after it whether or not
 * the text ends in a newline.
 */
#include "tools/corvane-admin/outbox_command.h"

namespace admin {

void printOutbox(const cloudapp::Outbox& outbox, QTextStream& out) {
    const auto messages = outbox.messages();
    if (messages.empty()) out << "The outbox is empty.\n";
    for (const auto& m : messages) {
        out << m.createdAt.toString(Qt::ISODate) << "  " << m.kind << "  to " << m.to << "\n" << m.text << "\n";
        if (!m.text.endsWith('\n')) out << "\n";
    }
    out.flush();
}

}  // namespace admin
