/*
 * Reads and changes the blocked entries inside a salon's document. watch maps each snapshot to
 * entries, while block and unblock send one-field updates built from the entry's stored form; all
 * three find the document through salon().
 */
#include "app/core/services/blacklist_service.h"

using firestore::FieldValue;
using firestore::Map;

namespace {
const QString kBlacklist = QStringLiteral("blacklist");
}

firestore::DocumentReference BlacklistService::salon(const QString& salonId) {
    return firestore::Firestore::instance().collection(QStringLiteral("salons")).doc(salonId);
}

async::Stream<QList<BlacklistEntry>> BlacklistService::watch(const QString& salonId) const {
    return salon(salonId).snapshots().map(
        [](const firestore::DocumentSnapshot& s) { return BlacklistEntry::listOf(s.data()); });
}

// The union adds nothing when an equal entry is stored already; an entry that differs in any
// stored field is added beside the first.
QCoro::Task<> BlacklistService::block(QString salonId, BlacklistEntry entry) const {
    // (The map is built apart: g++ 12 rejects a braced map inside a co_await expression.)
    const Map data{{kBlacklist, FieldValue::arrayUnion({entry.stored()})}};
    const firestore::DocumentReference document = salon(salonId);
    // An update, unlike a set, needs an existing document: for a missing salon it fails instead of
    // creating one.
    auto updating = document.update(data);
    co_await std::move(updating);
}

QCoro::Task<> BlacklistService::unblock(QString salonId, BlacklistEntry entry) const {
    const Map data{{kBlacklist, FieldValue::arrayRemove({entry.stored()})}};
    const firestore::DocumentReference document = salon(salonId);
    auto updating = document.update(data);
    co_await std::move(updating);
}
