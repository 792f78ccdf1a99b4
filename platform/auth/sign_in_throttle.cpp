/*
 * Limits failed sign-ins by keeping the times of recent failures in one document per key. A caller
 * asks blocked() before an attempt, then either records a failure or adds the clearing to its own
 * batch. Old times are filtered out whenever the document is read, so a block ends by itself
 * without any clean-up job.
 */
#include "platform/auth/sign_in_throttle.h"

#include "platform/firestore/snapshots.h"
#include "platform/firestore/transaction.h"
#include "platform/firestore/write_batch.h"

using namespace Qt::StringLiterals;

namespace auth {

namespace {

const QString kFailures = u"failures"_s;

// The failures of a stored count that are still inside the window at now, oldest first.
std::vector<QDateTime> recent(const firestore::Map& count, const QDateTime& now) {
    std::vector<QDateTime> times;
    auto it = count.find(kFailures);
    // A missing document field or one of the wrong type counts as no failures.
    if (it == count.end() || !it->second.isArray()) return times;
    for (const firestore::Value& v : it->second.toArray()) {
        if (!v.isTimestamp()) continue;
        const QDateTime t = v.toTimestamp().toDateTime();
        // The comparison is strict: with a window of 900 seconds, a failure 899 seconds old still
        // counts and one 900 seconds old does not.
        if (t.secsTo(now) < SignInThrottle::kWindowSecs) times.push_back(t);
    }
    return times;
}

firestore::Map countDocument(const std::vector<QDateTime>& times) {
    firestore::Array failures;
    for (const QDateTime& t : times) failures.emplace_back(firestore::Timestamp::fromDateTime(t));
    return {{kFailures, failures}};
}

}  // namespace

SignInThrottle::SignInThrottle(firestore::Firestore db) : m_db(std::move(db)) {}

firestore::DocumentReference SignInThrottle::countOf(const QString& key) const {
    return m_db.collection(u"_auth_throttle"_s).doc(key);
}

QCoro::Task<bool> SignInThrottle::blocked(QString key, QDateTime now) const {
    auto reading = countOf(key).get();
    const firestore::DocumentSnapshot count = co_await std::move(reading);
    // Four recent failures still allow an attempt; the fifth blocks.
    co_return static_cast<int>(recent(count.data(), now).size()) >= kMaxFailures;
}

QCoro::Task<> SignInThrottle::recordFailure(QString key, QDateTime now) const {
    const firestore::DocumentReference ref = countOf(key);
    // A named function, not a temporary: GCC 12 destroys temporaries of a co_await twice.
    const std::function<QCoro::Task<>(firestore::Transaction&)> record =
        [ref, now](firestore::Transaction& tx) -> QCoro::Task<> {
        // Read through the transaction, so that two failures recorded at the same time do not
        // overwrite each other.
        auto reading = tx.get(ref);
        const firestore::DocumentSnapshot count = co_await std::move(reading);
        std::vector<QDateTime> times = recent(count.data(), now);
        // Because times holds only recent failures, writing it back also trims the expired ones
        // from the document.
        times.push_back(now);
        tx.set(ref, countDocument(times));
    };
    // The coroutine reads ref and now from the lambda's captures, so record must stay alive until
    // the transaction has finished.
    auto recording = m_db.runTransaction(record);
    co_await std::move(recording);
}

// Removes the whole document, which recent() then reads as no failures. Nothing changes until the
// caller commits the batch.
void SignInThrottle::clear(firestore::WriteBatch& batch, const QString& key) const { batch.remove(countOf(key)); }

}  // namespace auth
