// The salon's client summaries and pending review rewards, which the server side writes.

#include "app/core/services/database_service.h"
#include "app/core/services/record_lists.h"

using firestore::Op;

// Takes its rows from followClientSummaries and passes on just the records of each LiveList, so
// both share one query and order.
async::Stream<QList<ClientSummaryModel>> DatabaseService::streamClientSummaries(
    const QString& salonId, const std::optional<QDateTime>& since) const {
    return followClientSummaries(salonId, since).map([](const LiveList<ClientSummaryModel>& l) { return l.records; });
}

async::Stream<LiveList<ClientSummaryModel>> DatabaseService::followClientSummaries(
    const QString& salonId, const std::optional<QDateTime>& since) const {
    firestore::Query query =
        m_db->collection(QStringLiteral("salons")).doc(salonId).collection(QStringLiteral("clientSummaries"));
    // The bound is inclusive: a last visit exactly at `since` is kept. Without `since` no lower
    // bound applies.
    if (since) {
        query = query.where(QStringLiteral("lastVisit"), Op::GreaterOrEqual,
                            firestore::Timestamp::fromDateTime(*since));
    }
    // Firestore leaves out documents that lack the ordering field, so a summary without
    // `lastVisit` is missing even when `since` is empty. The range filter above is on this same
    // field; keep the two together.
    return followRecords(query.orderBy(QStringLiteral("lastVisit"), firestore::Direction::Descending),
                         RowOrder<ClientSummaryModel>::query());
}

async::Stream<QList<ReviewRewardModel>> DatabaseService::getPendingReviewRewards(const QString& salonId) const {
    // The query has only equality filters and the order is given to liveRecords; an orderBy on
    // another field here would need a composite index. A reward drops out of the results once its
    // status is no longer `pending`.
    return liveRecords(m_db->collection(QStringLiteral("reviewRewards"))
                           .where(QStringLiteral("salonId"), Op::Equal, salonId)
                           .where(QStringLiteral("status"), Op::Equal, QStringLiteral("pending")),
                       newestFirst<ReviewRewardModel>());
}
