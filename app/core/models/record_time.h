#pragma once

#include "platform/firestore/value.h"

#include <QDateTime>
#include <atomic>

// An instant held by a record: the date-time that views read, and the stored timestamp it came
// from. Writers put the timestamp back, so a record read and written again keeps its instant to the
// nanosecond although QDateTime stops at the millisecond.
//
// A stored instant shown in the device's zone becomes a date-time only when first read: Qt makes
// every local date-time with a call that checks the system zone's file, which would cost more than
// the rest of reading a record, and a list of thousands shows a screenful of them. Copies made
// before that share nothing: each converts on its own first read. The conversion is safe from any
// thread.
class RecordTime {
public:
    RecordTime() = default;
    // An instant built in code (a new record): the timestamp is taken from the date-time.
    RecordTime(const QDateTime& t) : stamp(firestore::Timestamp::fromDateTime(t)), m_dateTime(t) {}
    RecordTime(const RecordTime& o) : stamp(o.stamp) { copyDateTime(o); }
    RecordTime& operator=(const RecordTime& o) {
        if (this != &o) {
            stamp = o.stamp;
            copyDateTime(o);
        }
        return *this;
    }

    // A stored instant shown in the device's time zone (creation and message times).
    static RecordTime local(const firestore::Timestamp& t) { return RecordTime(t, State::localPending); }
    // A stored instant shown in UTC (appointment times: the salon's wall clock held as UTC).
    static RecordTime utc(const firestore::Timestamp& t) { return RecordTime(t.toDateTime(), t); }

    const QDateTime& dateTime() const {
        if (m_state.load(std::memory_order_acquire) != State::ready) convert();
        return m_dateTime;
    }

    bool operator==(const RecordTime& o) const { return stamp == o.stamp; }

    firestore::Timestamp stamp;

private:
    enum class State : unsigned char { ready, localPending, converting };

    RecordTime(const firestore::Timestamp& t, State state) : stamp(t), m_state(state) {}
    RecordTime(QDateTime t, const firestore::Timestamp& s) : stamp(s), m_dateTime(std::move(t)) {}

    void copyDateTime(const RecordTime& o) {
        const bool ready = o.m_state.load(std::memory_order_acquire) == State::ready;
        m_dateTime = ready ? o.m_dateTime : QDateTime();
        m_state.store(ready ? State::ready : State::localPending, std::memory_order_release);
    }
    void convert() const;

    mutable QDateTime m_dateTime;
    mutable std::atomic<State> m_state{State::ready};
};
