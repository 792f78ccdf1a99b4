// The salon's catalogue: each change of its services or packs is applied, in a transaction, to
// the list as stored at that moment, so that a change made meanwhile elsewhere (another device,
// an approved custom request) is kept.

#include "app/core/models/field_reader.h"
#include "app/core/models/field_writer.h"
#include "app/core/models/service_entry.h"
#include "app/core/services/database_service.h"

using firestore::DocumentReference;
using firestore::DocumentSnapshot;
using firestore::Firestore;
using firestore::Map;
using firestore::Transaction;

namespace {

// Reads the salon, applies change to the list under key and, when it changed, writes the list
// and the keys extra derives from it, together.
QCoro::Task<> changeSalonList(Firestore* db, QString salonId, QString key, DatabaseService::SalonListChange change,
                              std::function<void(const QList<Map>&, Map&)> extra) {
    // The transaction keeps the body and its captures for as long as it runs.
    return db->runTransaction([db, salonId, key, change, extra](Transaction& tx) -> QCoro::Task<> {
        const DocumentReference salonRef = db->collection(QStringLiteral("salons")).doc(salonId);
        QCoro::Task<DocumentSnapshot> reading = tx.get(salonRef);
        const DocumentSnapshot salon = co_await reading;
        if (!salon.exists()) throw async::CloudError(QStringLiteral("not-found"), QStringLiteral("no salon ") + salonId);
        QList<Map> entries = FieldReader(salon.data(), QStringLiteral("salon")).mapList(key);
        if (!change(entries)) co_return;
        Map data{{key, mapArray(entries)}};
        if (extra) extra(entries, data);
        tx.update(salonRef, data);
    });
}

}  // namespace

QCoro::Task<> DatabaseService::updateSalonServices(QString salonId, SalonListChange change) const {
    return changeSalonList(m_db, salonId, QStringLiteral("services"), std::move(change),
                           [](const QList<Map>& services, Map& data) {
                               data[QStringLiteral("serviceCategories")] =
                                   textArray(serviceCategoriesOf(services, true));
                           });
}

QCoro::Task<> DatabaseService::updateSalonService(QString salonId, QString name,
                                                  std::function<bool(Map& service)> change) const {
    return updateSalonServices(salonId, [name, change](QList<Map>& services) {
        const int index = findServiceNamed(services, name);
        if (index < 0) throw async::CloudError(QStringLiteral("not-found"), QStringLiteral("no service ") + name);
        return change(services[index]);
    });
}

QCoro::Task<> DatabaseService::updateSalonPacks(QString salonId, SalonListChange change) const {
    return changeSalonList(m_db, salonId, QStringLiteral("servicePacks"), std::move(change), nullptr);
}

async::Stream<bool> DatabaseService::streamChargesEnabled(const QString& salonId) const {
    return m_db->collection(QStringLiteral("salons"))
        .doc(salonId)
        .snapshots()
        .map([](const DocumentSnapshot& doc) {
            const firestore::Value stripe = doc.get(QStringLiteral("stripeConnect"));
            if (!stripe.isMap()) return false;
            const auto it = stripe.toMap().find(QStringLiteral("chargesEnabled"));
            return it != stripe.toMap().end() && it->second.isBool() && it->second.toBool();
        });
}
