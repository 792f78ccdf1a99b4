// The changes that live queries deliver, checked against the query run again from scratch: after
// every write, the previous result with the delivered changes applied in order must be the new
// result, on both backends.
#include "backends.h"

namespace firestore::remote::testing {
namespace {

// Rows compare by id and data, so a row in the right place with outdated fields still counts as
// different.
struct Row {
    QString id;
    Map data;
    bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(const QuerySnapshot& s) {
    std::vector<Row> out;
    for (const DocumentSnapshot& d : s.docs()) out.push_back({d.id(), d.data()});
    return out;
}

QStringList idsOf(const std::vector<Row>& rows) {
    QStringList out;
    for (const Row& r : rows) out << r.id;
    return out;
}

// A list that follows a live query through its changes alone, as a list model would.
struct ChangeFollower {
    // The callbacks capture this, so a follower must stay at its address; held through
    // unique_ptrs, it does so even when the test's vector grows.
    explicit ChangeFollower(const Query& q)
        : subscription(q.snapshots().subscribe([this](const QuerySnapshot& s) { apply(s); },
                                               [this](const CloudError& e) { problems << "error " + e.code(); })) {}

    // Replays the changes one by one on rows; each index refers to the list as the earlier changes
    // left it. A change whose indexes do not fit is noted in problems and ends the replay;
    // otherwise the outcome must equal the snapshot's own documents.
    void apply(const QuerySnapshot& s) {
        ++deliveries;
        for (const DocumentChange& c : s.docChanges()) {
            const qsizetype n = qsizetype(rows.size());
            const QString id = c.doc().id();
            const auto at = [&](qsizetype i) { return rows.begin() + i; };
            switch (c.type()) {
            case DocumentChange::Type::Removed:
                if (c.newIndex() != -1 || c.oldIndex() < 0 || c.oldIndex() >= n || rows[size_t(c.oldIndex())].id != id) {
                    problems << QStringLiteral("removal of %1 at %2").arg(id).arg(c.oldIndex());
                    return;
                }
                rows.erase(at(c.oldIndex()));
                break;
            case DocumentChange::Type::Added:
                // An addition may also go behind the last row, so newIndex may equal n; an
                // oldIndex of -1 says that the document had no place before.
                if (c.oldIndex() != -1 || c.newIndex() < 0 || c.newIndex() > n) {
                    problems << QStringLiteral("addition of %1 at %2").arg(id).arg(c.newIndex());
                    return;
                }
                rows.insert(at(c.newIndex()), Row{id, c.doc().data()});
                break;
            case DocumentChange::Type::Modified:
                // newIndex counts after the row has been taken out: moving the first of 6 rows to
                // the end is old 0, new 5, and inserting at 5 puts it behind the 5 rows left.
                // Hence newIndex must stay below n.
                if (c.oldIndex() < 0 || c.oldIndex() >= n || rows[size_t(c.oldIndex())].id != id || c.newIndex() < 0 ||
                    c.newIndex() >= n) {
                    problems << QStringLiteral("modification of %1 from %2 to %3").arg(id).arg(c.oldIndex()).arg(c.newIndex());
                    return;
                }
                rows.erase(at(c.oldIndex()));
                rows.insert(at(c.newIndex()), Row{id, c.doc().data()});
                break;
            }
        }
        if (rows != rowsOf(s)) problems << "the changes do not give the snapshot's documents";
    }

    std::vector<Row> rows;
    int deliveries = 0;
    QStringList problems;
    // Must stay the last member: rows, deliveries and problems then exist before subscribing can
    // call apply(), and the subscription ends before they are destroyed.
    async::Subscription subscription;
};

struct LiveCase {
    const char* name;
    std::function<Query(const CollectionReference&)> query;
};

Map appointment(const char* salon, int day) { return {{"salonId", salon}, {"day", day}, {"status", "upcoming"}}; }

class LiveChangesTest : public BackendTest {};

TEST_P(LiveChangesTest, ChangesGiveTheResultOfTheQueryRunAgain) {
    // One write shows up differently in each query: when a1 goes from day 1 to day 9, it moves to
    // the end under OrderedByAField, keeps its place in ById and stays outside the range of
    // EqualityAndRange.
    const LiveCase cases[] = {
        {"OrderedByAField", [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s1").orderBy("day"); }},
        {"EqualityAndRange",
         [](const CollectionReference& c) {
             return c.where("salonId", Op::Equal, "s1").where("day", Op::GreaterOrEqual, 2).where("day", Op::Less, 8);
         }},
        {"ById", [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s1"); }},
        {"Limit", [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s1").orderBy("day").limit(3); }},
        {"LimitOfDescendingOrder",
         [](const CollectionReference& c) { return c.where("salonId", Op::Equal, "s1").orderBy("day", Direction::Descending).limit(3); }},
    };
    std::vector<std::pair<QString, Map>> seeded;
    for (int i = 1; i <= 6; ++i) seeded.emplace_back(QStringLiteral("a%1").arg(i), appointment("s1", i));
    seeded.emplace_back("b1", appointment("s2", 3));
    seed("appointments", seeded);

    struct Step {
        const char* name;
        std::function<void(Firestore&)> write;
    };
    // The returned closure keeps id as a bare pointer, which holds because the callers pass string
    // literals; data is copied into it.
    const auto update = [](const char* id, Map data) {
        return [id, data](Firestore& o) { runTask(o.doc(QStringLiteral("appointments/") + id).update(data)); };
    };
    // The steps build on one another. Ordered by day, the list before SeveralAtOnce is a6 a2 a7 a5
    // b1 a1; the batch turns it into a6 a2 a8 b1 a7 a1, and removing a6 then brings b1 into the
    // first three.
    const Step steps[] = {
        {"AddedInTheMiddle", [](Firestore& o) { runTask(o.doc("appointments/a7").set(appointment("s1", 4))); }},
        {"ModifiedInPlace", update("a2", {{"status", "completed"}})},
        {"MovedToTheEnd", update("a1", {{"day", 9}})},
        {"MovedToTheFront", update("a6", {{"day", 0}})},
        {"Removed", [](Firestore& o) { runTask(o.doc("appointments/a3").remove()); }},
        {"LeftTheQuery", update("a4", {{"salonId", "s2"}})},
        {"EnteredTheQuery", update("b1", {{"salonId", "s1"}, {"day", 5}})},
        {"SeveralAtOnce",
         [](Firestore& o) {
             WriteBatch batch = o.batch();
             batch.remove(o.doc("appointments/a5"));
             batch.set(o.doc("appointments/a8"), appointment("s1", 2));
             batch.update(o.doc("appointments/a7"), {{"day", 7}, {"status", "cancelled"}});
             batch.update(o.doc("appointments/a6"), {{"status", "completed"}});
             runTask(batch.commit());
         }},
        {"RemovedFromTheFrontOfALimit", [](Firestore& o) { runTask(o.doc("appointments/a6").remove()); }},
    };

    std::vector<std::unique_ptr<ChangeFollower>> followers;
    for (const LiveCase& c : cases) followers.push_back(std::make_unique<ChangeFollower>(c.query(db->collection("appointments"))));
    // Waits until each follower has reached the result of a fresh query. A step may leave a
    // query's result as it was, so the condition compares rows and does not ask for a new
    // delivery.
    const auto settle = [&](const char* step) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + " after " + step);
            const Query q = cases[i].query(db->collection("appointments"));
            const std::vector<Row> fresh = rowsOf(runTask(q.get()));
            ChangeFollower& f = *followers[i];
            // Requiring a delivery keeps the initial empty list from passing for a result, and a
            // noted problem ends the wait at once instead of letting it run to the time limit.
            EXPECT_TRUE(waitUntil([&] { return f.deliveries > 0 && (f.rows == fresh || !f.problems.isEmpty()); }))
                << "followed: " << idsOf(f.rows).join(',').toStdString() << "; from scratch: " << idsOf(fresh).join(',').toStdString();
            EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join("; ").toStdString();
        }
    };
    settle("the first result");
    for (const Step& step : steps) {
        // The write goes through the second client, so the followers on db learn of it through the
        // backend and not from their own client's write.
        step.write(*other);
        settle(step.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveChangesTest, ::testing::Values(BackendKind::Embedded, BackendKind::Emulator), backendName);

}  // namespace
}  // namespace firestore::remote::testing
