#pragma once

#include "platform/firestore/firestore.h"
#include "platform/storage/storage.h"

#include <QString>
#include <QTextStream>

namespace admin {

// What every command works with: the store and the file store of the data folder, opened by
// main(), and the program's standard streams.
struct Context {
    firestore::Firestore& db;
    storage::Storage& files;
    QTextStream& out;
    QTextStream& err;
};

}  // namespace admin
