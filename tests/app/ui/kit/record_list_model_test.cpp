/*
 * Checks how a model of records turns one full list into the next: it compares by id and reports
 * the difference as row signals, or as one reset when the changes are many and scattered. Most
 * tests feed it hand-made lists of a small record and count signals, with Qt's model tester
 * watching for inconsistent ones. Views are attached where the current cell has to stay on its
 * record. The last test puts a live query in front, so a database write travels through a delivery
 * into setRecords and out as signals. Spies count from their construction, so they are built after
 * the starting list is set.
 */
#include "app/core/services/database_service.h"
#include "app/core/services/database_test_support.h"
#include "app/ui/kit/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QListView>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Smallest record the model can hold. id() tells which record a row is, while the defaulted
// equality also compares the value, so the same key with another value is a changed record and not
// a new one.
struct Row {
    QString key;
    int value = 0;
    const QString& id() const { return key; }
    bool operator==(const Row&) const = default;
};

QList<Row> rows(std::initializer_list<std::pair<const char*, int>> entries) {
    QList<Row> list;
    for (const auto& [id, value] : entries) list.append({QString::fromLatin1(id), value});
    return list;
}

QStringList idsOf(const RecordListModel<Row>& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row) ids << model.index(row).data().toString();
    return ids;
}

// Every signal the model sends, by kind, for one update.
struct Signals {
    explicit Signals(QAbstractItemModel* model)
        : inserted(model, &QAbstractItemModel::rowsInserted), removed(model, &QAbstractItemModel::rowsRemoved),
          changed(model, &QAbstractItemModel::dataChanged), layout(model, &QAbstractItemModel::layoutChanged),
          reset(model, &QAbstractItemModel::modelReset) {}
    QSignalSpy inserted, removed, changed, layout, reset;
};

TEST(RecordListModelTest, EachUpdateSendsOnlyWhatChanged) {
    RecordListModel<Row> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The cases below run as a chain: each one is compared with the list left by the one before,
    // so adding or reordering a case can alter the expected counts after it.
    model.setRecords(rows({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));

    const struct {
        const char* what;
        QList<Row> next;
        // These count signals, not rows; neighbouring rows share one signal. Going from a, x, b,
        // c, d to x, b, d drops rows 0 and 3, which are apart, hence two removals, while emptying
        // the four rows d, b, y, x is a single one.
        int inserted, removed, changed, layout;
    } cases[] = {
        {"one value", rows({{"a", 1}, {"b", 20}, {"c", 3}, {"d", 4}}), 0, 0, 1, 0},
        {"nothing", rows({{"a", 1}, {"b", 20}, {"c", 3}, {"d", 4}}), 0, 0, 0, 0},
        {"insert in the middle", rows({{"a", 1}, {"x", 9}, {"b", 20}, {"c", 3}, {"d", 4}}), 1, 0, 0, 0},
        {"remove two runs", rows({{"x", 9}, {"b", 20}, {"d", 4}}), 0, 2, 0, 0},
        {"move one", rows({{"b", 20}, {"d", 4}, {"x", 9}}), 0, 0, 0, 1},
        {"move, change and insert", rows({{"d", 5}, {"b", 20}, {"y", 1}, {"x", 9}}), 1, 0, 1, 1},
        {"empty", {}, 0, 1, 0, 0},
        {"fill", rows({{"a", 1}, {"b", 2}}), 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Signals spy(&model);
        model.setRecords(c.next);
        EXPECT_EQ(model.records(), c.next) << c.what;
        EXPECT_EQ(spy.inserted.size(), c.inserted) << c.what;
        EXPECT_EQ(spy.removed.size(), c.removed) << c.what;
        EXPECT_EQ(spy.changed.size(), c.changed) << c.what;
        EXPECT_EQ(spy.layout.size(), c.layout) << c.what;
        EXPECT_EQ(spy.reset.size(), 0) << c.what;
        for (int row = 0; row < c.next.size(); ++row) EXPECT_EQ(model.rowOf(c.next.at(row).key), row) << c.what;
    }
}

TEST(RecordListModelTest, RandomChangesAlwaysEndOnTheTargetList) {
    RecordListModel<Row> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A fixed seed repeats the same edits on each run of a build, so the step number in a failure
    // can be traced again.
    QRandomGenerator random(42);
    QList<Row> current;
    int nextId = 0;
    for (int step = 0; step < 300; ++step) {
        QList<Row> next = current;
        const int edits = 1 + int(random.bounded(step % 10 == 0 ? 60 : 4));
        for (int e = 0; e < edits; ++e) {
            switch (random.bounded(4)) {
            // The + 1 allows an insert after the last row and keeps the bound above zero for an
            // empty list. nextId only grows, so a removed id never comes back and ids stay unique,
            // which matching by id relies on.
            case 0: next.insert(random.bounded(next.size() + 1), {QString::number(nextId++), 0}); break;
            case 1: if (!next.isEmpty()) next.removeAt(random.bounded(next.size())); break;
            case 2: if (!next.isEmpty()) next[random.bounded(next.size())].value++; break;
            case 3:
                if (next.size() > 1) next.move(random.bounded(next.size()), random.bounded(next.size()));
                break;
            }
        }
        model.setRecords(next);
        ASSERT_EQ(model.records(), next) << step;
        current = next;
    }
}

TEST(RecordListModelTest, SelectionFollowsItsRecordThroughMovesAndInserts) {
    RecordListModel<Row> model;
    QListView view;
    view.setModel(&model);
    model.setRecords(rows({{"a", 1}, {"b", 2}, {"c", 3}}));
    view.setCurrentIndex(model.index(1));  // "b"

    // b goes from row 1 to row 3: z is inserted at the top and c passes in front of a. The view
    // keeps its place by persistent indexes, so the model has to move these along with the record.
    model.setRecords(rows({{"z", 0}, {"c", 3}, {"a", 1}, {"b", 2}}));
    EXPECT_EQ(view.currentIndex().data().toString(), "b");
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_EQ(view.selectionModel()->selectedIndexes().value(0).data().toString(), "b");
}

TEST(RecordListModelTest, ManyScatteredChangesAreOneReset) {
    RecordListModel<Row> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<Row> all, everyOther;
    for (int n = 0; n < 1000; ++n) {
        all.append({QString::number(n), n});
        // Keeping the even numbers removes 500 single rows, with a kept row between each pair.
        // Sent run by run that would be 500 removal signals; the model is expected to reset once
        // instead.
        if (n % 2 == 0) everyOther.append(all.last());
    }
    model.setRecords(all);
    Signals spy(&model);
    model.setRecords(everyOther);
    EXPECT_EQ(model.records(), everyOther);
    EXPECT_EQ(spy.reset.size(), 1);
    EXPECT_EQ(spy.removed.size(), 0);
}

// A table of the same rows: the id, then the value.
class RowTable : public RecordTableModel<Row> {
public:
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        // checkIndex turns away indexes that are invalid or belong to another model before at()
        // uses the row.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole) return {};
        const Row& row = at(index.row());
        return index.column() == 0 ? QVariant(row.key) : QVariant(row.value);
    }
};

TEST(RecordTableModelTest, AChangedRecordRepaintsItsWholeRowAndMovesCarryEveryColumn) {
    RowTable model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRecords(rows({{"a", 1}, {"b", 2}, {"c", 3}}));
    QTableView view;
    view.setModel(&model);
    view.setCurrentIndex(model.index(1, 1));  // b's value

    Signals spy(&model);
    model.setRecords(rows({{"a", 1}, {"b", 20}, {"c", 3}}));
    ASSERT_EQ(spy.changed.size(), 1);
    // Arguments 0 and 1 of dataChanged are the top left and bottom right cells: the range spans
    // both columns although just the value differs.
    EXPECT_EQ(spy.changed.at(0).at(0).value<QModelIndex>(), model.index(1, 0));
    EXPECT_EQ(spy.changed.at(0).at(1).value<QModelIndex>(), model.index(1, 1));

    // b moves from row 1 to row 2. The current cell must keep column 1, so the persistent indexes
    // of each column have to be moved, not just those of the first.
    model.setRecords(rows({{"c", 3}, {"a", 1}, {"b", 20}}));
    EXPECT_EQ(view.currentIndex(), model.index(2, 1));
    EXPECT_EQ(view.currentIndex().data().toInt(), 20);
}

TEST(RecordListModelTest, AListShownAfreshIsOneResetAndLaterChangesApplyByIdAgain) {
    RecordListModel<Row> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRecords(rows({{"a", 1}, {"b", 2}, {"c", 3}}));
    {
        Signals spy(&model);
        model.resetRecords(rows({{"c", 3}, {"x", 9}}));
        EXPECT_EQ(spy.reset.size(), 1);
        EXPECT_EQ(spy.inserted.size() + spy.removed.size() + spy.changed.size() + spy.layout.size(), 0);
        EXPECT_EQ(idsOf(model), (QStringList{"c", "x"}));
        EXPECT_EQ(model.rowOf("x"), 1);
        EXPECT_EQ(model.rowOf("a"), -1);
    }
    // A change after a fresh list is applied by id, as before.
    model.resetRecords(rows({{"c", 3}, {"x", 9}, {"y", 1}}));
    Signals spy(&model);
    model.setRecords(rows({{"c", 30}, {"x", 9}, {"y", 1}}));
    EXPECT_EQ(spy.changed.size(), 1);
    EXPECT_EQ(spy.reset.size(), 0);
    EXPECT_EQ(model.rowOf("y"), 2);
}

// The model fed by a live query of the document database, as a screen feeds it: each delivery
// of the query reaches the view as the rows it inserted, removed, moved or changed.
class LiveRecordListTest : public testing_support::DatabaseFixture {
protected:
    void book(const QString& id, int hour, const QString& status = QStringLiteral("upcoming")) {
        put("appointments/" + id, {{"salonId", "s1"},
                                   {"clientId", ""},
                                   {"serviceName", "Coupe"},
                                   {"status", status},
                                   {"dateTime", testing_support::utc(2026, 1, 15, hour)},
                                   {"createdAt", testing_support::utc(2026, 1, 1)}});
    }
    // Writes the time alone; the hour stays on the day the query covers, so the row moves instead
    // of leaving the list.
    void move(const QString& id, int hour) {
        testing_support::runTask(m_db->doc("appointments/" + id).update({{"dateTime", testing_support::utc(2026, 1, 15, hour)}}));
    }
};

TEST_F(LiveRecordListTest, ALiveQueryDrivesTheRowsThroughInsertsRemovalsMovesAndChanges) {
    RecordListModel<AppointmentModel> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    book("a1", 9);
    book("a2", 10);
    book("a3", 11);
    const DatabaseService db;
    const QDateTime day(QDate(2026, 1, 15), QTime(0, 0), Qt::UTC);
    int deliveries = 0;
    // Declared after the model and the counter its callback refers to, so it is destroyed before
    // them.
    const async::Subscription live = db.streamSalonAppointmentsForRange("s1", day, day.addDays(1))
                                         .subscribe([&](const QList<AppointmentModel>& list) {
                                             // The model is updated before the count goes up, so
                                             // once settle sees the count the rows are in place.
                                             model.setRecords(list);
                                             ++deliveries;
                                         },
                                                    [](const async::CloudError&) {});
    // count is the total since the start, not a number of further deliveries. A timeout after two
    // seconds is not a failure here; the expectations that follow report it. The last drain gives
    // a surplus delivery a chance to arrive, so its signals are counted as well.
    const auto settle = [&](int count) {
        QElapsedTimer waited;
        waited.start();
        while (deliveries < count && waited.elapsed() < 2000) testing_support::drainEvents(1);
        testing_support::drainEvents();
    };
    const auto ids = [&] {
        QStringList out;
        for (const AppointmentModel& a : model.records()) out << a.id();
        return out;
    };
    settle(1);
    ASSERT_EQ(ids(), (QStringList{"a3", "a2", "a1"}));  // latest first

    const struct {
        const char* what;
        std::function<void()> change;
        QStringList rows;
        int inserted, removed, changed, layout;
    } steps[] = {
        {"a booking", [&] { book("a4", 12); }, {"a4", "a3", "a2", "a1"}, 1, 0, 0, 0},
        {"a deletion", [&] { testing_support::runTask(m_db->doc("appointments/a2").remove()); }, {"a4", "a3", "a1"}, 0, 1, 0, 0},
        // A new time moves the row and changes what it shows.
        {"a new time", [&] { move("a1", 13); }, {"a1", "a4", "a3"}, 0, 0, 1, 1},
        {"a new status", [&] { testing_support::runTask(m_db->doc("appointments/a3").update({{"status", "completed"}})); },
         {"a1", "a4", "a3"}, 0, 0, 1, 0},
    };
    for (const auto& step : steps) {
        Signals spy(&model);
        // Read before the change, as a delivery may arrive while the change is still running.
        const int before = deliveries;
        step.change();
        settle(before + 1);
        EXPECT_EQ(ids(), step.rows) << step.what;
        EXPECT_EQ(spy.inserted.size(), step.inserted) << step.what;
        EXPECT_EQ(spy.removed.size(), step.removed) << step.what;
        EXPECT_EQ(spy.changed.size(), step.changed) << step.what;
        EXPECT_EQ(spy.layout.size(), step.layout) << step.what;
        EXPECT_EQ(spy.reset.size(), 0) << step.what;
    }
    EXPECT_EQ(model.records().back().status(), "completed");
}

}  // namespace
