#pragma once

#include "platform/cloudapp/outbox.h"

#include <QTextStream>

namespace admin {

// Prints the outbox of the embedded backends, oldest message first. It reads the outbox's own
// folder, not the store, so it works while the desktop program runs.
void printOutbox(const cloudapp::Outbox& outbox, QTextStream& out);

}  // namespace admin
