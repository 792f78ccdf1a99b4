// Checking and repairing the embedded store: damaged documents are listed, a store without its
// CURRENT file is rebuilt from a copy, and the folder as it was is kept aside untouched.
#include "firestore_fixture.h"
#include "raw_store.h"

#include "platform/firestore/document_codec.h"
#include "platform/firestore/store_repair.h"

#include <QTemporaryDir>

namespace firestore::testing {
namespace {

// Leaves out the owner's bits, so masking a file's permissions with it gives an empty set exactly
// when neither group nor others have access.
constexpr QFileDevice::Permissions kOthersOrGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

class StoreRepairTest : public ::testing::Test {
protected:
    // The store is a subfolder of dir, so a copy kept beside it still lands inside dir and is
    // deleted with it.
    QTemporaryDir dir;
    QString folder() const { return dir.filePath("store"); }

    // A store of 301 documents, most of them in its tables, the last one in its log.
    void writeStore() {
        {
            // The inner block closes the store before it is opened again below, as leveldb lets
            // only one opening hold its lock. The second opening is what moves the batch from the
            // log into a table.
            auto db = Firestore::openEmbedded(folder());
            WriteBatch batch = db->batch();
            for (int i = 0; i < 300; ++i) batch.set(db->doc(QStringLiteral("docs/d%1").arg(i)), {{"i", i}});
            runTask(batch.commit());
        }
        // The temporary store lives until the end of this statement, so the write is finished and
        // the store closed when the caller starts to alter its files.
        runTask(Firestore::openEmbedded(folder())->doc("docs/late").set({{"i", -1}}));
    }

    // Includes the store itself. QDir sorts by name, so the comparisons below rely on the kept
    // folder sorting after "store".
    QStringList siblings() const { return QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // Gives the code of the CloudError, or an empty string when f succeeds, which matches none of
    // the expected codes. Other exceptions pass through and fail the test.
    template <class F>
    static QString failureOf(F f) {
        try {
            f();
        } catch (const CloudError& e) {
            return e.code();
        }
        return {};
    }
};

TEST_F(StoreRepairTest, ACheckCountsTheDocumentsAndNamesTheDamagedOnes) {
    writeStore();
    {
        // Both documents are first saved properly, so putRaw only replaces values under existing
        // keys and the number of documents in the store stays the same.
        auto db = Firestore::openEmbedded(folder());
        runTask(db->doc("docs/truncated").set({{"name", "Ana"}}));
        runTask(db->doc("clients/notJson").set({{"x", 1}}));
    }
    std::string truncated = encodeDocument({{"name", "Ana"}});
    truncated.resize(truncated.size() - 2);
    putRaw(folder(), {{"d/docs/truncated", truncated}, {"d/clients/notJson", "{\"x\": "}});

    const StoreCheck check = checkStore(folder());
    // The store holds 303 entries: 300 from the batch, docs/late and the two damaged ones, which
    // are not counted.
    EXPECT_EQ(check.documents, 301u);
    QStringList damaged;
    for (const auto& d : check.damaged) damaged << d.path;
    // Sorted here so that the test does not depend on the order in which the check reports damage.
    damaged.sort();
    EXPECT_EQ(damaged, (QStringList{"clients/notJson", "docs/truncated"}));

    EXPECT_EQ(failureOf([&] { checkStore(dir.filePath("absent")); }), "not-found");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("absent"))) << "a check creates no store";
}

TEST_F(StoreRepairTest, AStoreWithoutItsCurrentFileIsRebuiltAndTheFolderAsItWasIsKeptAside) {
    writeStore();
    // CURRENT names the MANIFEST in force. Without it leveldb sees no database here, though the
    // tables and the log are still present.
    ASSERT_TRUE(QFile::remove(folder() + "/CURRENT"));
    ASSERT_EQ(failureOf([&] { Firestore::openEmbedded(folder()); }), "data-loss");
    EXPECT_EQ(failureOf([&] { checkStore(folder()); }), "data-loss");
    auto before = filesOf(folder());
    before.erase("LOCK");  // taken by the failed openings

    const StoreRepair repair = repairStore(folder());
    EXPECT_EQ(repair.check.documents, 301u);
    EXPECT_TRUE(repair.check.damaged.empty());
    EXPECT_TRUE(repair.lost.empty());
    EXPECT_TRUE(repair.unreadable.isEmpty()) << repair.unreadable.join(", ").toStdString();
    auto kept = filesOf(repair.keptAside);
    kept.erase("LOCK");
    EXPECT_EQ(kept, before) << "the folder as it was is kept, unchanged";
    EXPECT_EQ(QFileInfo(repair.keptAside).absolutePath(), dir.path());
    // Exactly two folders may remain, so a working copy left by the repair would fail here.
    EXPECT_EQ(siblings(), (QStringList{"store", QFileInfo(repair.keptAside).fileName()}));

    // The repaired store is the owner's alone, as the program keeps it.
    EXPECT_EQ(QFileInfo(folder()).permissions() & kOthersOrGroup, QFileDevice::Permissions());
    for (const QFileInfo& file : QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(file.permissions() & kOthersOrGroup, QFileDevice::Permissions()) << file.fileName().toStdString();

    auto db = Firestore::openEmbedded(folder());
    EXPECT_EQ(runTask(db->collection("docs").count()), 301);
    // docs/late was only in the log and docs/d299 came with the batch, so the two reads cover both
    // places the repair must recover from.
    EXPECT_EQ(runTask(db->doc("docs/late").get()).get("i"), Value(-1));
    EXPECT_EQ(runTask(db->doc("docs/d299").get()).get("i"), Value(299));
}

TEST_F(StoreRepairTest, AStoreInUseOrAbsentIsNotRepaired) {
    writeStore();
    {
        // Held open through the whole block, so its lock is what makes the repair refuse.
        auto db = Firestore::openEmbedded(folder());
        const auto before = filesOf(folder());
        EXPECT_EQ(failureOf([&] { repairStore(folder()); }), "unavailable");
        EXPECT_EQ(filesOf(folder()), before);
        EXPECT_EQ(siblings(), QStringList{"store"}) << "no copy is left behind";
    }
    EXPECT_EQ(failureOf([&] { repairStore(dir.filePath("absent")); }), "not-found");
    // The refused repair must not have created the absent folder either.
    EXPECT_EQ(siblings(), QStringList{"store"});
}

}  // namespace
}  // namespace firestore::testing
