#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

// A list model over records that carry a document id (`id()`) and compare with `==`. Each new
// list is applied as the changes it makes, by id: rows whose id left are removed, rows whose id
// is new are inserted, rows that changed report dataChanged, and a new order of the remaining
// rows is one layout change. Views keep their selection, current row and scroll position, and
// repaint only what changed. A list that differs in many scattered places (a search narrowing
// thousands of rows) is one reset instead: each removed or inserted run moves the rows after it,
// so many runs would cost more than showing the list afresh.
//
// Delegates paint a row from its record: RecordListModel<R>::recordAt(index). The model's
// display role is the record's id, which keeps generic views and accessibility meaningful.
//
// A table of records (RecordTableModel) is the same over QAbstractTableModel: its subclass gives
// the columns and their data, and a changed record reports every column of its row.
template <class Record, class Base = QAbstractListModel>
class RecordListModel : public Base {
public:
    explicit RecordListModel(QObject* parent = nullptr) : Base(parent) {}

    // Makes the rows equal to records, in their order. Ids are unique within one list.
    void setRecords(const QList<Record>& records) {
        ensureIndex();
        QHash<QString, int> wanted = rowsById(records);
        if (scatteredRuns(records, wanted) > kMaxRuns) {
            this->beginResetModel();
            m_records = records;
            m_rows = std::move(wanted);
            this->endResetModel();
            return;
        }
        removeDeparted(wanted);
        reorderKept(records, wanted);
        insertArrived(records);
        updateChanged(records);
    }

    // Shows records afresh, as one reset, comparing nothing: for a list that is a new selection
    // rather than a change of the one shown (a search's results over thousands of rows). Views
    // start again at the top. The rows' index by id is built when it is next needed.
    void resetRecords(const QList<Record>& records) {
        this->beginResetModel();
        m_records = records;
        m_rows.clear();
        m_indexed = false;
        this->endResetModel();
    }

    const QList<Record>& records() const { return m_records; }
    const Record& at(int row) const { return m_records.at(row); }
    // The row of the record with this id, or -1.
    int rowOf(const QString& id) const {
        ensureIndex();
        return m_rows.value(id, -1);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        using Check = QAbstractItemModel::CheckIndexOption;
        if (!this->checkIndex(index, Check::IndexIsValid | Check::ParentIsInvalid)) return {};
        if (role == Qt::DisplayRole) return m_records.at(index.row()).id();
        return {};
    }

    // The record of a row of a RecordListModel<Record>, for its delegate.
    static const Record& recordAt(const QModelIndex& index) {
        return static_cast<const RecordListModel*>(index.model())->at(index.row());
    }

private:
    static constexpr int kMaxRuns = 32;

    // How many runs of removed rows plus runs of new records the change has (0 without any).
    int scatteredRuns(const QList<Record>& records, const QHash<QString, int>& wanted) const {
        int runs = 0;
        bool inRun = false;
        for (const Record& record : m_records) {
            const bool departed = !wanted.contains(record.id());
            runs += departed && !inRun;
            inRun = departed;
        }
        inRun = false;
        for (const Record& record : records) {
            const bool arrived = !m_rows.contains(record.id());
            runs += arrived && !inRun;
            inRun = arrived;
        }
        return runs;
    }

    static QHash<QString, int> rowsById(const QList<Record>& records) {
        QHash<QString, int> rows;
        rows.reserve(records.size());
        for (int row = 0; row < records.size(); ++row) rows.insert(records.at(row).id(), row);
        return rows;
    }

    void reindex() const {
        m_rows = rowsById(m_records);
        m_indexed = true;
    }
    void ensureIndex() const {
        if (!m_indexed) reindex();
    }

    // Removes the rows whose id is not in records, one contiguous run at a time, from the end.
    void removeDeparted(const QHash<QString, int>& wanted) {
        int row = int(m_records.size()) - 1;
        bool removed = false;
        while (row >= 0) {
            if (wanted.contains(m_records.at(row).id())) {
                --row;
                continue;
            }
            int first = row;
            while (first > 0 && !wanted.contains(m_records.at(first - 1).id())) --first;
            this->beginRemoveRows({}, first, row);
            m_records.remove(first, row - first + 1);
            this->endRemoveRows();
            removed = true;
            row = first - 1;
        }
        if (removed) reindex();
    }

    // Puts the remaining rows in the order they have in records, as one layout change that
    // carries persistent indexes (selection, current row) along.
    void reorderKept(const QList<Record>& records, const QHash<QString, int>& wanted) {
        std::vector<int> order;  // rows of m_records in their new relative order
        order.reserve(size_t(m_records.size()));
        for (const Record& record : records) {
            const int row = m_rows.value(record.id(), -1);
            if (row >= 0) order.push_back(row);
        }
        if (std::is_sorted(order.begin(), order.end())) return;

        emit this->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<Record> reordered;
        reordered.reserve(m_records.size());
        std::vector<int> newRowOf(order.size());
        // The old list is dropped: its records move, unless another list still shares them.
        const bool owned = m_records.isDetached();
        for (size_t position = 0; position < order.size(); ++position) {
            const int row = order[position];
            reordered.append(owned ? std::move(m_records[row]) : m_records.at(row));
            newRowOf[size_t(row)] = int(position);
        }
        const QModelIndexList before = this->persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(this->index(newRowOf[size_t(index.row())], index.column()));
        m_records = std::move(reordered);
        this->changePersistentIndexList(before, after);
        // Without rows still to insert, the rows are those of records.
        if (m_records.size() == records.size()) m_rows = wanted;
        else reindex();
        emit this->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Inserts the records whose id is new, one contiguous run at a time. The kept rows are
    // already in order, so walking both lists together finds every run's place.
    void insertArrived(const QList<Record>& records) {
        if (m_records.size() == records.size()) return;
        int row = 0;
        while (row < records.size()) {
            if (row < m_records.size() && m_records.at(row).id() == records.at(row).id()) {
                ++row;
                continue;
            }
            int last = row;
            while (last + 1 < records.size() && !m_rows.contains(records.at(last + 1).id())) ++last;
            this->beginInsertRows({}, row, last);
            m_records.insert(row, last - row + 1, records.at(row));
            std::copy(records.begin() + row, records.begin() + last + 1, m_records.begin() + row);
            this->endInsertRows();
            for (int r = row; r <= last; ++r) m_rows.insert(m_records.at(r).id(), r);
            row = last + 1;
        }
        reindex();
    }

    // Stores the changed records and reports each contiguous run of changed rows once.
    void updateChanged(const QList<Record>& records) {
        int row = 0;
        while (row < records.size()) {
            if (m_records.at(row) == records.at(row)) {
                ++row;
                continue;
            }
            const int first = row;
            while (row < records.size() && !(m_records.at(row) == records.at(row))) {
                m_records[row] = records.at(row);
                ++row;
            }
            const int lastColumn = static_cast<const QAbstractItemModel*>(this)->columnCount() - 1;
            emit this->dataChanged(this->index(first, 0), this->index(row - 1, lastColumn));
        }
    }

    QList<Record> m_records;
    mutable QHash<QString, int> m_rows;  // row of each id, when m_indexed
    mutable bool m_indexed = true;
};

template <class Record>
using RecordTableModel = RecordListModel<Record, QAbstractTableModel>;
