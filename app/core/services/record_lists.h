#pragma once

#include "platform/async/cloud_error.h"
#include "platform/async/stream.h"
#include "platform/firestore/references.h"
#include "platform/firestore/snapshots.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <functional>
#include <optional>

// The records of a query's result, read once from a one-shot read.
template <class Record>
QList<Record> recordsOf(const firestore::QuerySnapshot& snapshot) {
    QList<Record> records;
    records.reserve(qsizetype(snapshot.size()));
    for (const auto& doc : snapshot.docs()) records.append(Record::fromFirestore(doc));
    return records;
}

// One step from a live list to its next value, as a list model applies it: a row removed at
// `from`, a row inserted at `to`, or a row given a new value and moved from `from` to `to` (the
// same row when they are equal; `to` counts the rows without the one that moves). An inserted or
// replaced row comes with its record.
enum class ListChangeKind { Remove, Insert, Replace };

template <class Record>
struct ListChange {
    ListChangeKind kind;
    qsizetype from = -1;
    qsizetype to = -1;
    Record record;  // the new record; the removed one for a removal
    bool operator==(const ListChange&) const = default;
};

// A live list and how it came from the value delivered before it: the changes, applied in order,
// turn the previous records into these. A whole list (`reset`) starts a subscription and follows
// a failed result.
template <class Record>
struct LiveList {
    QList<Record> records;
    QList<ListChange<Record>> changes;
    bool reset = true;
    bool operator==(const LiveList&) const = default;
};

// The order of a live list's rows: the query's, its reverse, or an order of the records, which
// must be strict (ties broken by document id, as the query breaks them).
template <class Record>
struct RowOrder {
    enum class Kind { Query, ReversedQuery, Records };
    Kind kind = Kind::Query;
    std::function<bool(const Record&, const Record&)> less;

    static RowOrder query() { return {Kind::Query, {}}; }
    static RowOrder reversedQuery() { return {Kind::ReversedQuery, {}}; }
    static RowOrder by(std::function<bool(const Record&, const Record&)> less) { return {Kind::Records, std::move(less)}; }
};

// Latest `createdAt` first; equal times in the order of their ids, as the queries give them.
template <class Record>
RowOrder<Record> newestFirst() {
    return RowOrder<Record>::by([](const Record& a, const Record& b) {
        if (a.createdAt() != b.createdAt()) return a.createdAt() > b.createdAt();
        return firestore::compareStrings(a.id(), b.id()) < 0;
    });
}

// The records of one live query for one subscriber, kept from result to result: each result's
// changes are applied to the rows, and each added or modified document is read into its record
// once. A document that its record cannot read fails every result until it is changed or removed.
template <class Record>
class LiveRecords {
public:
    using Read = std::function<Record(const firestore::DocumentSnapshot&)>;

    explicit LiveRecords(RowOrder<Record> order, Read read = [](const firestore::DocumentSnapshot& d) {
        return Record::fromFirestore(d);
    })
        : m_order(std::move(order)), m_read(std::move(read)) {}

    void apply(const firestore::QuerySnapshot& snapshot) { apply(snapshot, m_read); }
    // The same, each added or modified document read by read, called in the order of the changes.
    void apply(const firestore::QuerySnapshot& snapshot, const Read& read) {
        m_changes.clear();
        for (const firestore::DocumentChange& c : snapshot.docChanges()) {
            switch (c.type()) {
            case firestore::ChangeType::Removed:
                if (auto removed = remove(c.doc().id(), c.oldIndex())) {
                    note({ListChangeKind::Remove, removed->first, -1, removed->second});
                }
                break;
            case firestore::ChangeType::Added: insert(c.doc(), c.newIndex(), std::nullopt, read); break;
            case firestore::ChangeType::Modified: insert(c.doc(), c.newIndex(), remove(c.doc().id(), c.oldIndex()), read); break;
            }
        }
    }

    // The list to deliver; throws the failure of a document that cannot be read.
    LiveList<Record> take() {
        if (!m_unreadable.isEmpty()) {
            m_reset = true;
            throw *m_unreadable.constBegin();
        }
        LiveList<Record> out{m_rows, m_reset ? QList<ListChange<Record>>{} : m_changes, m_reset};
        m_reset = false;
        return out;
    }

private:
    using Kind = typename RowOrder<Record>::Kind;

    bool readable(const QString& id) const { return !m_unreadable.contains(id); }
    // A change of the rows, kept for the next list unless that one is whole (a first result holds
    // thousands, and would keep a copy of every record for nothing).
    void note(ListChange<Record> change) {
        if (!m_reset) m_changes.append(std::move(change));
    }
    qsizetype placeAmongRows(const Record& r) const {
        return std::lower_bound(m_rows.begin(), m_rows.end(), r, m_order.less) - m_rows.begin();
    }

    // Takes the document out of the rows; its row and record, when it had one.
    std::optional<std::pair<qsizetype, Record>> remove(const QString& id, qsizetype queryIndex) {
        Record old;
        std::optional<qsizetype> row;
        if (m_order.kind == Kind::Records) {
            old = m_inQueryOrder.takeAt(queryIndex);
            if (readable(id)) m_rows.removeAt(*(row = placeAmongRows(old)));
        } else {
            row = m_order.kind == Kind::Query ? queryIndex : m_rows.size() - 1 - queryIndex;
            old = m_rows.takeAt(*row);
        }
        const bool hadRow = row && readable(id);
        m_unreadable.remove(id);
        if (!row) return std::nullopt;
        return std::pair(*row, hadRow ? old : Record());
    }

    // Puts the document's new record in; from: the row it left, for a modified document.
    void insert(const firestore::DocumentSnapshot& doc, qsizetype queryIndex, std::optional<std::pair<qsizetype, Record>> from,
                const Read& read) {
        Record record;
        try {
            record = read(doc);
        } catch (const std::exception& e) {
            m_unreadable.insert(doc.id(), async::asCloudError(e));
        }
        std::optional<qsizetype> row;
        if (m_order.kind == Kind::Records) {
            m_inQueryOrder.insert(queryIndex, record);
            if (readable(doc.id())) row = placeAmongRows(record);
        } else {
            row = m_order.kind == Kind::Query ? queryIndex : m_rows.size() - queryIndex;
        }
        if (row) m_rows.insert(*row, record);
        if (from && row) {
            note({ListChangeKind::Replace, from->first, *row, record});
        } else if (from) {
            note({ListChangeKind::Remove, from->first, -1, from->second});
        } else if (row) {
            note({ListChangeKind::Insert, -1, *row, record});
        }
    }

    RowOrder<Record> m_order;
    Read m_read;
    // The rows; with an order of the query's, one per document of the result, a blank one for each
    // unreadable.
    QList<Record> m_rows;
    QList<Record> m_inQueryOrder;  // with an order of the records: one per document, as the rows are
    QHash<QString, async::CloudError> m_unreadable;
    QList<ListChange<Record>> m_changes;  // of the last result
    bool m_reset = true;
};

// A live query's records, followed by one LiveRecords per subscriber.
template <class Record>
async::Stream<LiveList<Record>> followRecords(const firestore::Query& query, RowOrder<Record> order) {
    return async::Stream<LiveList<Record>>::deferred([query, order] {
        auto live = std::make_shared<LiveRecords<Record>>(order);
        return query.snapshots().map([live](const firestore::QuerySnapshot& s) {
            live->apply(s);
            return live->take();
        });
    });
}

// The records alone, for the providers and screens that show whole lists.
template <class Record>
async::Stream<QList<Record>> liveRecords(const firestore::Query& query, RowOrder<Record> order) {
    return followRecords(query, std::move(order)).map([](const LiveList<Record>& l) { return l.records; });
}
