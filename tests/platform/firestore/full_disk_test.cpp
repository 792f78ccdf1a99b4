// A disk that fills up while the store writes: a commit that fails is not applied and never comes
// back, every acknowledged commit survives a restart, the failure says that the disk is full,
// and the store takes commits again once there is room.
#include "filling_disk.h"
#include "firestore_fixture.h"

#include <QTemporaryDir>

namespace firestore::testing {
namespace {

// The code and message of the CloudError the task fails with; empty when it succeeds.
std::pair<QString, QString> failureOf(QCoro::Task<> task) {
    try {
        runTask(std::move(task));
    } catch (const CloudError& e) {
        return {e.code(), e.message()};
    }
    return {};
}

TEST(FullDisk, AFailedCommitIsNotAppliedNorEverComesBackAndTheAcknowledgedOnesSurvive) {
    const struct {
        const char* name;
        FillingDisk::Failing how;
        size_t room;
        bool afterAFullMemtable;  // the failing commit needs a new log
    } cases[] = {
        {"NothingOfTheCommitWritten", FillingDisk::Failing::Writes, 0, false},
        {"PartOfTheCommitWritten", FillingDisk::Failing::Writes, 40, false},
        {"TheCommitWrittenOutLaterWhole", FillingDisk::Failing::FlushesKeepingData, 0, false},
        {"NoNewLogCanBeMade", FillingDisk::Failing::NewFiles, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath("store");
        FillingDisk disk;
        int64_t expected = 2;
        {
            Firestore db(EmbeddedBackend::open(folder, &disk));
            runTask(db.doc("docs/kept").set({{"n", 1}}));
            runTask(db.doc("docs/other").set({{"n", 2}}));
            if (c.afterAFullMemtable) {
                // More than leveldb's 4 MiB in memory: the next commit starts a new log.
                WriteBatch batch = db.batch();
                for (int i = 0; i < 450; ++i) batch.set(db.doc(QStringLiteral("bulk/b%1").arg(i)), {{"text", QString(10'000, u'b')}});
                runTask(batch.commit());
                expected += 450;
            }
            disk.fill(c.how, c.room);

            const auto [code, message] = failureOf(db.doc("docs/failed").set({{"n", 3}}));
            EXPECT_EQ(code, "resource-exhausted");
            EXPECT_TRUE(message.contains("is full") && message.contains("not saved")) << message.toStdString();
            EXPECT_FALSE(runTask(db.doc("docs/failed").get()).exists());
            // Refused while the store cannot be reopened, which reading does not need.
            EXPECT_EQ(failureOf(db.doc("docs/kept").update({{"n", 10}})).first, "resource-exhausted");
            EXPECT_EQ(runTask(db.doc("docs/kept").get()).get("n"), Value(1));

            disk.free();
            runTask(db.doc("docs/kept").update({{"n", 11}}));
            runTask(db.doc("docs/after").set({{"n", 4}}));
            expected += 1;
        }
        auto db = Firestore::openEmbedded(folder);
        EXPECT_EQ(runTask(db->doc("docs/kept").get()).get("n"), Value(11));
        EXPECT_EQ(runTask(db->doc("docs/other").get()).get("n"), Value(2));
        EXPECT_EQ(runTask(db->doc("docs/after").get()).get("n"), Value(4));
        EXPECT_FALSE(runTask(db->doc("docs/failed").get()).exists()) << "a commit reported as failed came back";
        EXPECT_EQ(int64_t(db->embedded()->documentCount()), expected);
    }
}

// The program stops with the store closed after a failure: what it acknowledged is all there.
TEST(FullDisk, AStoreLeftClosedByAFailureOpensWithEveryAcknowledgedCommit) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("store");
    FillingDisk disk;
    {
        Firestore db(EmbeddedBackend::open(folder, &disk));
        for (int i = 0; i < 20; ++i) runTask(db.doc(QStringLiteral("docs/d%1").arg(i)).set({{"n", i}}));
        disk.fill(FillingDisk::Failing::FlushesKeepingData);
        EXPECT_EQ(failureOf(db.doc("docs/d0").update({{"n", -1}})).first, "resource-exhausted");
    }
    auto db = Firestore::openEmbedded(folder);
    EXPECT_EQ(runTask(db->collection("docs").count()), 20);
    EXPECT_EQ(runTask(db->doc("docs/d0").get()).get("n"), Value(0));
    EXPECT_EQ(runTask(db->doc("docs/d19").get()).get("n"), Value(19));
}

}  // namespace
}  // namespace firestore::testing
