// Live lists kept from result to result: the changes delivered with each list, applied to the
// list before it, give it; and each list is the one a fresh read of the query would give, in each
// order of rows.
#include "app/core/services/record_lists.h"

#include "database_test_support.h"

using firestore::Map;
using namespace testing_support;

namespace {

// A record small enough to show the mechanics: it cannot be read when `n` is not an integer.
struct Item {
    QString key;
    QString name;
    int64_t n = 0;

    static Item fromFirestore(const firestore::DocumentSnapshot& d) {
        const firestore::Value n = d.get("n");
        // This exception is what turns one bad document into an error for the whole result, both
        // in the live list and in a fresh read.
        if (!n.isInteger()) throw async::CloudError("invalid-argument", "n is not an integer");
        return {d.id(), d.get("name").toString(), n.toInteger()};
    }
    const QString& id() const { return key; }
    // Compares the three fields only, so a document that gains a `note` still gives an equal
    // record.
    bool operator==(const Item&) const = default;
};

QStringList idsOf(const QList<Item>& items) {
    QStringList out;
    for (const Item& i : items) out << i.key;
    return out;
}

// The previous list with the changes applied in order.
QList<Item> applied(QList<Item> rows, const LiveList<Item>& next) {
    // Positions in a change refer to the rows as the earlier changes left them, so the sequence
    // cannot be reordered.
    for (const ListChange<Item>& c : next.changes) {
        switch (c.kind) {
        case ListChangeKind::Remove:
            // A removal carries the record that leaves, which lets the position be checked before
            // the row is dropped.
            EXPECT_EQ(rows.at(c.from), c.record);
            rows.removeAt(c.from);
            break;
        case ListChangeKind::Insert: rows.insert(c.to, c.record); break;
        case ListChangeKind::Replace:
            EXPECT_EQ(rows.at(c.from).key, c.record.key);
            // A replacement may also move the row, and `to` counts positions after it has been
            // taken out. Moving the first of six rows to the end is `from` 0 and `to` 5: five rows
            // remain, and inserting at 5 appends.
            rows.removeAt(c.from);
            rows.insert(c.to, c.record);
            break;
        }
    }
    return rows;
}

struct OrderCase {
    const char* name;
    bool orderedQuery;  // the query orders by n
    RowOrder<Item> order;
    // The rows as a fresh read gives them: the records of the query's result, then ordered.
    std::function<void(QList<Item>&)> arrange;
};

bool byNameThenId(const Item& a, const Item& b) {
    if (a.name != b.name) return a.name < b.name;
    // Many records share a name, so the id decides between them; without it their order after
    // `std::sort` would be unspecified and the lists could not be compared.
    return firestore::compareStrings(a.key, b.key) < 0;
}

class LiveRecordsTest : public DatabaseFixture {};

TEST_F(LiveRecordsTest, ChangesGiveEachListAndEachListIsAFreshRead) {
    const OrderCase cases[] = {
        {"QueryOrder", true, RowOrder<Item>::query(), [](QList<Item>&) {}},
        {"ReversedQueryOrder", true, RowOrder<Item>::reversedQuery(), [](QList<Item>& l) { std::reverse(l.begin(), l.end()); }},
        {"OrderOfRecords", false, RowOrder<Item>::by(byNameThenId), [](QList<Item>& l) { std::sort(l.begin(), l.end(), byNameThenId); }},
    };
    // Gives `n` from 1 to 5 and names alternating from "odd", so the order by name has ties from
    // the start.
    for (int i = 1; i <= 5; ++i) put(QStringLiteral("items/i%1").arg(i), {{"n", i}, {"name", i % 2 ? "odd" : "even"}});
    const auto queryOf = [this](bool ordered) {
        const firestore::Query all = m_db->collection("items");
        return ordered ? all.orderBy("n") : all;
    };

    // The subscription is declared last and therefore destroyed first, while the list and counter
    // its callbacks write to still exist.
    struct Follower {
        std::vector<LiveList<Item>> values;
        int errors = 0;
        async::Subscription subscription;
    };
    // Held by pointer so that each follower keeps its address as the vector grows, since the
    // callbacks store it. Index k here matches `cases[k]`.
    std::vector<std::unique_ptr<Follower>> followers;
    for (const OrderCase& c : cases) {
        auto f = std::make_unique<Follower>();
        Follower* raw = f.get();
        f->subscription = followRecords(queryOf(c.orderedQuery), c.order)
                              .subscribe([raw](const LiveList<Item>& l) { raw->values.push_back(l); }, [raw](const async::CloudError&) { ++raw->errors; });
        followers.push_back(std::move(f));
    }

    const auto check = [&](const char* step, bool failing) {
        // Writes reach the followers through the event loop, so pending deliveries are served
        // before anything is compared.
        drainEvents();
        for (size_t k = 0; k < std::size(cases); ++k) {
            SCOPED_TRACE(std::string(cases[k].name) + " after " + step);
            Follower& f = *followers[k];
            ASSERT_FALSE(f.values.empty());
            if (failing) {
                EXPECT_GT(f.errors, 0) << "an unreadable document fails the result";
                // A fresh read would throw on the same document, so there is no list to compare
                // with.
                continue;
            }
            QList<Item> fresh;
            for (const auto& d : runTask(queryOf(cases[k].orderedQuery).get()).docs()) fresh.append(Item::fromFirestore(d));
            cases[k].arrange(fresh);
            const LiveList<Item>& last = f.values.back();
            EXPECT_EQ(idsOf(last.records), idsOf(fresh));
            EXPECT_EQ(last.records, fresh);
            // A reset list stands on its own and is not described as changes to the one before.
            // Otherwise the changes are replayed on the delivery just before it, even if one step
            // caused several.
            if (f.values.size() >= 2 && !last.reset) {
                EXPECT_EQ(applied(f.values[f.values.size() - 2].records, last), last.records);
            }
        }
    };
    check("the first result", false);
    // The first list has no predecessor that changes could refer to.
    EXPECT_TRUE(followers[0]->values.front().reset);

    // The steps build on each other's data and must stay in this order. `i3` changes while `i5` is
    // unreadable, so the list delivered after the repair has to show both writes.
    const struct {
        const char* name;
        std::function<void()> write;
        bool failing;
    } steps[] = {
        {"Added", [&] { put("items/i6", {{"n", 3}, {"name", "even"}}); }, false},
        {"ModifiedInPlace", [&] { put("items/i2", {{"n", 2}, {"name", "even"}, {"note", "x"}}); }, false},
        {"Moved", [&] { put("items/i1", {{"n", 9}, {"name", "z"}}); }, false},
        {"Removed", [&] { runTask(m_db->doc("items/i4").remove()); }, false},
        {"Unreadable", [&] { put("items/i5", {{"n", "five"}, {"name", "odd"}}); }, true},
        {"ChangedWhileAnotherIsUnreadable", [&] { put("items/i3", {{"n", 0}, {"name", "a"}}); }, true},
        {"RepairedAsAWholeList", [&] { put("items/i5", {{"n", 5}, {"name", "odd"}}); }, false},
        {"SeveralTogether",
         [&] {
             // One commit combines an insertion, a removal and a move. By `n` the rows end as i3,
             // i7, i5, i6, i1 (0, 1, 5, 8, 9); by name they end as i3, i6, i5, i7, i1, where i5
             // and i7 are both "odd" and the id decides.
             firestore::WriteBatch batch = m_db->batch();
             batch.set(m_db->doc("items/i7"), {{"n", 1}, {"name", "odd"}});
             batch.remove(m_db->doc("items/i2"));
             batch.set(m_db->doc("items/i6"), {{"n", 8}, {"name", "b"}});
             runTask(batch.commit());
         },
         false},
    };
    for (const auto& step : steps) {
        step.write();
        check(step.name, step.failing);
    }
}

}  // namespace
