#pragma once

#include "platform/firestore/value.h"

#include <QDateTime>

// An instant held by a record: the date-time that views read, and the stored timestamp it came
// from. Writers put the timestamp back, so a record read and written again keeps its instant to the
// nanosecond although QDateTime stops at the millisecond.
struct RecordTime {
    QDateTime dateTime;
    firestore::Timestamp stamp;

    RecordTime() = default;
    // An instant built in code (a new record): the timestamp is taken from the date-time.
    RecordTime(const QDateTime& t) : dateTime(t), stamp(firestore::Timestamp::fromDateTime(t)) {}

    // A stored instant shown in the device's time zone (creation and message times).
    static RecordTime local(const firestore::Timestamp& t) {
        return {QDateTime::fromMSecsSinceEpoch(t.toMillis(), Qt::LocalTime), t};
    }
    // A stored instant shown in UTC (appointment times: the salon's wall clock held as UTC).
    static RecordTime utc(const firestore::Timestamp& t) { return {t.toDateTime(), t}; }

    bool operator==(const RecordTime& o) const { return stamp == o.stamp; }

private:
    RecordTime(QDateTime t, firestore::Timestamp s) : dateTime(std::move(t)), stamp(s) {}
};
