#pragma once

// What the document database benchmarks share: salons named alike, days counted from one first
// day in UTC, and a way to finish a task from a benchmark loop.
#include "platform/firestore/value.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

namespace bench {

inline const QDateTime kFirstDay(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

inline QString salonId(int i) { return QStringLiteral("salon%1").arg(i, 2, 10, QLatin1Char('0')); }
inline firestore::Timestamp dayStart(int day) { return firestore::Timestamp::fromDateTime(kFirstDay.addDays(day)); }

template <class T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<>&& task) { QCoro::waitFor(std::move(task)); }

}  // namespace bench
