#pragma once

#include "platform/firestore/snapshots.h"

#include <QList>
#include <algorithm>

// The records of a live query's result. The queries carry no ordering, so each list is sorted in
// memory after every result; a document its record cannot read fails the whole result.

template <class Record>
QList<Record> recordsOf(const firestore::QuerySnapshot& snapshot) {
    QList<Record> records;
    records.reserve(qsizetype(snapshot.size()));
    for (const auto& doc : snapshot.docs()) records.append(Record::fromFirestore(doc));
    return records;
}

// Latest `createdAt` first; equal times keep the query's order.
template <class Record>
QList<Record> newestFirst(QList<Record> records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.createdAt() > b.createdAt(); });
    return records;
}
