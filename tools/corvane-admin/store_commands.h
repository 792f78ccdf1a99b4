#pragma once

#include "platform/cloudapp/cloud_options.h"

#include <QString>
#include <QTextStream>

namespace admin {

// Runs "check" or "repair" on the embedded store of the options' data folder; its status.
//
// check opens the store as the program does and lists the documents that cannot be read (an
// opening leaves them out): status 0 when every document reads, 1 otherwise. repair rebuilds the
// store with leveldb's repair on a copy, keeping the folder as it was aside, says where, and
// names each document the damaged store held that the repaired one lost: status 0 once the
// repaired store is in place. Both refuse, with status 2, a cloud backend.
int runStoreCommand(const QString& command, const cloudapp::CloudOptions& options, QTextStream& out, QTextStream& err);

}  // namespace admin
