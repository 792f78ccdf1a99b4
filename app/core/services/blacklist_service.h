#pragma once

#include "app/core/models/blacklist_entry.h"
#include "platform/async/stream.h"
#include "platform/firestore/firestore.h"

#include <QList>
#include <qcoro/qcorotask.h>

// The salon's blocked numbers, the list `blacklist` of its document. Each change adds or removes
// one entry (an array union or removal), never writes the list back whole, so changes made at
// the same time by other devices are kept.
// Each call goes to the application's document database client of that moment, so a view may
// hold the service before any database is open.
class BlacklistService {
public:
    // The salon document's entries, live, in stored order; empty without the document or the key.
    async::Stream<QList<BlacklistEntry>> watch(const QString& salonId) const;
    QCoro::Task<> block(QString salonId, BlacklistEntry entry) const;
    // Removes every stored entry equal to this one, so pass it exactly as it was read.
    QCoro::Task<> unblock(QString salonId, BlacklistEntry entry) const;

private:
    static firestore::DocumentReference salon(const QString& salonId);
};
