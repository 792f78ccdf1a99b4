#pragma once

#include "platform/firestore/firestore.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

namespace firestore {
class WriteBatch;
}

namespace auth {

// Counts failed sign-ins per e-mail address. After kMaxFailures failures within kWindow, every
// attempt for that address is refused until the oldest failure has left the window; a
// successful sign-in clears the count. The count lives in the store, so that a restart of the
// program does not reset it: _auth_throttle/<address> holds `failures`, the times of the recent
// ones. Times come from the caller (the injectable Clock); failures of the store are thrown.
class SignInThrottle {
public:
    static constexpr int kMaxFailures = 5;
    static constexpr qint64 kWindowSecs = 15 * 60;

    explicit SignInThrottle(firestore::Firestore db);

    QCoro::Task<bool> blocked(QString key, QDateTime now) const;
    QCoro::Task<> recordFailure(QString key, QDateTime now) const;
    // Adds the clearing of the count to a batch, so that it commits with the success.
    void clear(firestore::WriteBatch& batch, const QString& key) const;

private:
    firestore::DocumentReference countOf(const QString& key) const;
    firestore::Firestore m_db;
};

}  // namespace auth
