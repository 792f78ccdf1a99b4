/*
 * Deletes a query's results in consecutive commits: deleteQueryDocs reads once, collects the
 * references and hands them to deleteDocuments, which slices the list.
 */
#include "app/core/services/batched_deletion.h"

#include <algorithm>

// (Tasks are held in named locals before they are awaited: g++ 12 mishandles temporaries inside
// co_await expressions.)

QCoro::Task<> deleteDocuments(firestore::Firestore* db, std::vector<firestore::DocumentReference> documents) {
    const size_t perBatch = firestore::Backend::kMaxWritesPerCommit;
    for (size_t start = 0; start < documents.size(); start += perBatch) {
        firestore::WriteBatch batch = db->batch();
        // Caps the last slice: with 500 per batch, 1200 documents go as 0-499, 500-999 and
        // 1000-1199.
        const size_t end = std::min(documents.size(), start + perBatch);
        for (size_t i = start; i < end; ++i) batch.remove(documents[i]);
        QCoro::Task<> committing = batch.commit();
        // Awaited one by one, so a failing commit stops the loop with the earlier batches already
        // deleted.
        co_await committing;
    }
}

QCoro::Task<> deleteQueryDocs(firestore::Firestore* db, firestore::Query query) {
    QCoro::Task<firestore::QuerySnapshot> reading = query.get();
    // Documents that start to match after this read are left alone.
    const firestore::QuerySnapshot found = co_await reading;
    std::vector<firestore::DocumentReference> documents;
    documents.reserve(found.size());
    for (const auto& doc : found.docs()) documents.push_back(doc.reference());
    QCoro::Task<> deleting = deleteDocuments(db, std::move(documents));
    co_await deleting;
}
