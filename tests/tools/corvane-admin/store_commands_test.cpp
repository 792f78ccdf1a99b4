// corvane-admin check and repair on the store of the data folder: a damaged document is named,
// a store that the program refuses is rebuilt and the folder as it was is kept aside.
#include "admin_tool.h"

#include "platform/firestore/document_codec.h"
#include "support/run_task.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <leveldb/db.h>

using namespace admin_testing;
using testing_support::runTask;

namespace {

// Writes a document that cannot be read straight into the store, as a damaged disk would.
void putTruncatedDocument(const QString& storeFolder, const std::string& path) {
    std::string stored = firestore::encodeDocument({{"name", "Ana"}});
    stored.resize(stored.size() - 2);
    leveldb::DB* raw = nullptr;
    ASSERT_TRUE(leveldb::DB::Open(leveldb::Options(), storeFolder.toStdString(), &raw).ok());
    std::unique_ptr<leveldb::DB> db(raw);
    ASSERT_TRUE(db->Put(leveldb::WriteOptions(), "d/" + path, stored).ok());
}

}  // namespace

TEST(CorvaneAdmin, CheckNamesDamagedDocumentsAndRepairRebuildsARefusedStore) {
    AdminTool tool;
    const QString store = tool.dataDir() + "/store";
    ASSERT_EQ(tool.run({"create-owner", "--email", "owner@salon.ma"}).exitCode, 0);
    for (int i = 0; i < 3; ++i) runTask(tool.openStore()->doc(QStringLiteral("clients/c%1").arg(i)).set({{"i", i}}));

    ToolRun r = tool.run({"check"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(" 0 damaged")) << r.out.toStdString();

    runTask(tool.openStore()->doc("clients/broken").set({{"name", "Ana"}}));
    putTruncatedDocument(store, "clients/broken");
    r = tool.run({"check"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("damaged: clients/broken")) << r.out.toStdString();

    // Without its CURRENT file the program refuses the store, and so does a check.
    ASSERT_TRUE(QFile::remove(store + "/CURRENT"));
    r = tool.run({"check"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("corvane-admin repair")) << r.err.toStdString();

    r = tool.run({"repair"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList aside = QDir(tool.dataDir()).entryList({"store.damaged-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(r.out.contains(aside.first())) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tool.dataDir() + "/" + aside.first() + "/CURRENT")) << "kept as it was";

    EXPECT_TRUE(r.out.contains(", 0 lost")) << r.out.toStdString();

    auto db = tool.openStore();
    EXPECT_EQ(runTask(db->collection("clients").count()), 3);
    EXPECT_EQ(runTask(db->collection("salons").count()), 1);
}

// "Is Corvane Desktop running?" is asked only when another program holds the store: any other
// failure names its own cause.
TEST(CorvaneAdmin, OnlyAStoreHeldByAnotherProgramAsksWhetherTheProgramRuns) {
    AdminTool tool;
    ASSERT_EQ(tool.run({"create-owner", "--email", "owner@salon.ma"}).exitCode, 0);
    const QString store = tool.dataDir() + "/store";
    const QString hint = "is Corvane Desktop running";
    {
        auto held = tool.openStore();
        const ToolRun r = tool.run({"check"});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.err.contains("store already in use") && r.err.contains(hint)) << r.err.toStdString();
    }
    ASSERT_TRUE(QFile::remove(store + "/LOCK"));
    ASSERT_TRUE(QDir().mkdir(store + "/LOCK"));
    for (const char* command : {"check", "repair", "seed-demo"}) {
        const ToolRun r = command == QLatin1String("seed-demo") ? tool.run({command, "--email", "owner@salon.ma"}) : tool.run({command});
        EXPECT_NE(r.exitCode, 0) << command;
        EXPECT_TRUE(r.err.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << command << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("in use") || r.err.contains(hint)) << command << ": " << r.err.toStdString();
    }
}

TEST(CorvaneAdmin, CheckAndRepairWorkOnlyOnAStoreThatExists) {
    AdminTool tool;
    for (const char* command : {"check", "repair"}) {
        const ToolRun r = tool.run({command});
        EXPECT_NE(r.exitCode, 0) << command;
        EXPECT_TRUE(r.err.contains("not-found")) << command << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(tool.dataDir() + "/store")) << command << " made a store";
    }
}
