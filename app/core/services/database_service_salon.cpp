// The salon screens' writes: each sets only the keys its screen changed, or adds or removes one
// image, so that two of them running at once (an upload while the hours are saved) both stay.

#include "app/core/services/database_service.h"

#include <memory>

using firestore::DocumentReference;
using firestore::DocumentSnapshot;
using firestore::FieldValue;
using firestore::Map;
using firestore::Transaction;

namespace {

DocumentReference salonRef(const firestore::Firestore& db, const QString& salonId) {
    return db.collection(QStringLiteral("salons")).doc(salonId);
}

}  // namespace

QCoro::Task<> DatabaseService::updateSalon(QString salonId, Map data) const {
    const DocumentReference salon = salonRef(*m_db, salonId);
    QCoro::Task<> updating = salon.update(data);
    co_await std::move(updating);
}

QCoro::Task<> DatabaseService::addSalonImage(QString salonId, QString url) const {
    const Map data{{QStringLiteral("images"), FieldValue::arrayUnion({url})}};
    const DocumentReference salon = salonRef(*m_db, salonId);
    QCoro::Task<> updating = salon.update(data);
    co_await std::move(updating);
}

QCoro::Task<> DatabaseService::removeSalonImage(QString salonId, QString url) const {
    const Map data{{QStringLiteral("images"), FieldValue::arrayRemove({url})}};
    const DocumentReference salon = salonRef(*m_db, salonId);
    QCoro::Task<> updating = salon.update(data);
    co_await std::move(updating);
}

QCoro::Task<std::optional<QString>> DatabaseService::replaceSalonLogo(QString salonId, QString url) const {
    firestore::Firestore* db = m_db;
    // Filled by the attempt that commits: a retried transaction starts it again.
    auto replaced = std::make_shared<std::optional<QString>>();
    QCoro::Task<> replacing = db->runTransaction([db, salonId, url, replaced](Transaction& tx) -> QCoro::Task<> {
        const DocumentReference salon = salonRef(*db, salonId);
        QCoro::Task<DocumentSnapshot> reading = tx.get(salon);
        const DocumentSnapshot stored = co_await reading;
        if (!stored.exists()) throw async::CloudError(QStringLiteral("not-found"), QStringLiteral("no salon ") + salonId);
        // Only a stored address can name a file to drop; any other value is simply replaced.
        const firestore::Value old = stored.get(QStringLiteral("logoUrl"));
        if (old.isString()) *replaced = old.toString();
        else replaced->reset();
        const Map data{{QStringLiteral("logoUrl"), url}};
        tx.update(salon, data);
    });
    co_await std::move(replacing);
    co_return *replaced;
}

async::Stream<ConnectAccount> DatabaseService::streamConnectAccount(const QString& salonId) const {
    return salonRef(*m_db, salonId).snapshots().map([](const DocumentSnapshot& doc) {
        return ConnectAccount::fromDocument(doc.exists() ? doc.data() : Map{});
    });
}
