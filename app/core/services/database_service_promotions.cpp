// The salon's promotions, its review reward and its monthly charges.

#include "app/core/services/database_service.h"
#include "app/core/services/record_lists.h"

using firestore::DocumentReference;
using firestore::Map;
using firestore::Op;

namespace {

const QString kPromotions = QStringLiteral("promotions");
const QString kCharges = QStringLiteral("charges");

}  // namespace

// --- Promotions ---

async::Stream<QList<PromotionModel>> DatabaseService::getPromotions(const QString& salonId) const {
    return liveRecords(m_db->collection(kPromotions).where(QStringLiteral("salonId"), Op::Equal, salonId),
                       newestFirst<PromotionModel>());
}

QCoro::Task<> DatabaseService::addPromotion(PromotionModel promotion) const {
    QCoro::Task<DocumentReference> adding = m_db->collection(kPromotions).add(promotion.toMap());
    co_await adding;
}

QCoro::Task<> DatabaseService::deletePromotion(QString promotionId) const {
    return m_db->collection(kPromotions).doc(promotionId).remove();
}

QCoro::Task<> DatabaseService::togglePromotionActive(QString promotionId, bool active) const {
    return m_db->collection(kPromotions).doc(promotionId).update({{QStringLiteral("isActive"), active}});
}

QCoro::Task<> DatabaseService::setAiPromotionsActive(QString salonId, bool active) const {
    firestore::Firestore* db = m_db;  // the service may be gone once the reads are back
    const DocumentReference salon = db->collection(QStringLiteral("salons")).doc(salonId);
    QCoro::Task<firestore::DocumentSnapshot> checking = salon.get();
    const firestore::DocumentSnapshot stored = co_await checking;
    if (!stored.exists()) throw async::CloudError(QStringLiteral("not-found"), QStringLiteral("no salon ") + salonId);
    QCoro::Task<firestore::QuerySnapshot> reading = db->collection(kPromotions)
                                                        .where(QStringLiteral("salonId"), Op::Equal, salonId)
                                                        .where(QStringLiteral("isAiGenerated"), Op::Equal, true)
                                                        .get();
    const firestore::QuerySnapshot generated = co_await reading;
    std::vector<DocumentReference> changing;
    for (const auto& doc : generated.docs()) {
        const firestore::Value current = doc.get(QStringLiteral("isActive"));
        if (!current.isBool() || current.toBool() != active) changing.push_back(doc.reference());
    }
    // A busy salon has more automatic promotions than one commit takes, so they go in batches,
    // and the salon's flag last: until every promotion is written the switch still shows the
    // former state, and pressing it again after an interruption writes only the promotions left.
    const Map data{{QStringLiteral("isActive"), active}};
    const Map flag{{QStringLiteral("aiPromosEnabled"), active}};
    const size_t perBatch = firestore::Backend::kMaxWritesPerCommit;
    size_t next = 0;
    for (bool flagWritten = false; !flagWritten;) {
        firestore::WriteBatch batch = db->batch();
        for (; next < changing.size() && batch.size() < perBatch; ++next) batch.update(changing[next], data);
        if (next == changing.size() && batch.size() < perBatch) {
            batch.update(salon, flag);
            flagWritten = true;
        }
        QCoro::Task<> committing = batch.commit();
        co_await committing;
    }
}

QCoro::Task<> DatabaseService::updateGoogleReviewReward(QString salonId, Map reward) const {
    // A plain update replaces the stored map whole: keys the new map lacks are removed.
    return m_db->collection(QStringLiteral("salons")).doc(salonId).update(
        {{QStringLiteral("googleReviewReward"), std::move(reward)}});
}

// --- Charges ---

async::Stream<QList<ChargeModel>> DatabaseService::getCharges(const QString& salonId, int month, int year) const {
    return liveRecords(m_db->collection(kCharges)
                           .where(QStringLiteral("salonId"), Op::Equal, salonId)
                           .where(QStringLiteral("month"), Op::Equal, month)
                           .where(QStringLiteral("year"), Op::Equal, year),
                       newestFirst<ChargeModel>());
}

QCoro::Task<> DatabaseService::addCharge(ChargeModel charge) const {
    QCoro::Task<DocumentReference> adding = m_db->collection(kCharges).add(charge.toMap());
    co_await adding;
}

QCoro::Task<> DatabaseService::deleteCharge(QString chargeId) const {
    return m_db->collection(kCharges).doc(chargeId).remove();
}
