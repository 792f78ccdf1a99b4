// The embedded store on disk: a reopened store holds exactly what was committed, every value
// type comes back exactly, and a store that is in use or damaged gives a clear error.
#include "firestore_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <iostream>
#include <leveldb/db.h>

namespace firestore::testing {
namespace {

constexpr char kHoldEnv[] = "CORVANE_TEST_HOLD_STORE";

class PersistenceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.filePath("store"); }
    static QString openFailure(const QString& folder, QString* message = nullptr) {
        try {
            Firestore::openEmbedded(folder);
        } catch (const CloudError& e) {
            if (message) *message = e.message();
            return e.code();
        }
        return {};
    }
};

TEST_F(PersistenceTest, EveryValueTypeComesBackExactly) {
    const Map data{
        {"null", nullptr},
        {"bool", false},
        {"int", std::numeric_limits<int64_t>::min()},
        {"bigInt", std::numeric_limits<int64_t>::max()},
        {"intOne", 1},
        {"doubleOne", 1.0},
        {"fraction", 0.1},
        {"tiny", 5e-324},
        {"infinite", -std::numeric_limits<double>::infinity()},
        {"timestamp", Timestamp{-62135596800, 999'999'999}},
        {"recent", Timestamp{1741357800, 123'456'789}},
        {"text", QString::fromUtf8("Épilation 💅 \"quoted\" \\ \n")},
        {"empty", ""},
        {"bytes", QByteArray("\0\x01\xff", 3)},
        {"ref", Reference{"salons/s1/teamMembers/m1"}},
        {"geo", GeoPoint{33.5731, -7.5898}},
        {"list", Array{1, 1.0, "a", Array{}, Map{{"k", Timestamp{1, 2}}}}},
        {"map", Map{{"nested", Map{{"deep", Array{nullptr, true}}}}, {"emptyMap", Map{}}}},
        {"m", Map{{"looksLikeTag", 1}}},
    };
    {
        auto db = Firestore::openEmbedded(folder());
        runTask(db->doc("docs/all").set(data));
        runTask(db->doc("docs/nan").set({{"x", std::nan("")}}));
    }
    auto db = Firestore::openEmbedded(folder());
    EXPECT_EQ(Value(runTask(db->doc("docs/all").get()).data()), Value(data));
    const Value nan = runTask(db->doc("docs/nan").get()).get("x");
    EXPECT_TRUE(nan.isDouble() && std::isnan(nan.toDouble()));
}

TEST_F(PersistenceTest, ReopenedStoreHoldsExactlyWhatWasCommitted) {
    {
        auto db = Firestore::openEmbedded(folder());
        WriteBatch batch = db->batch();
        for (int i = 0; i < 5; ++i) {
            batch.set(db->doc(QStringLiteral("appointments/a%1").arg(i)), {{"salonId", i % 2 ? "s1" : "s2"}, {"n", i}});
        }
        runTask(batch.commit());
        runTask(db->doc("appointments/a0").update({{"n", FieldValue::increment(int64_t(10))}}));
        runTask(db->doc("appointments/a1").remove());
        runTask(db->doc("appointments/a2/private/contact").set({{"clientName", "Ana"}}));
        WriteBatch failing = db->batch();
        failing.set(db->doc("appointments/a9"), {{"salonId", "s1"}});
        failing.update(db->doc("appointments/missing"), {{"n", 1}});
        EXPECT_THROW(runTask(failing.commit()), CloudError);
    }
    auto db = Firestore::openEmbedded(folder());
    EXPECT_EQ(db->embedded()->documentCount(), 5u);
    const QuerySnapshot s1 = runTask(db->collection("appointments").where("salonId", Op::Equal, "s1").get());
    EXPECT_EQ(ids(s1), QStringList{"a3"});
    EXPECT_EQ(runTask(db->doc("appointments/a0").get()).get("n"), Value(10));
    EXPECT_FALSE(runTask(db->doc("appointments/a1").get()).exists());
    EXPECT_FALSE(runTask(db->doc("appointments/a9").get()).exists());
    EXPECT_EQ(runTask(db->doc("appointments/a2/private/contact").get()).get("clientName"), Value("Ana"));
}

// Run by SecondProcessIsRefused in a child process: holds the store until its input closes.
TEST(StoreHolderChild, HoldsStoreUntilInputCloses) {
    const QString folder = qEnvironmentVariable(kHoldEnv);
    if (folder.isEmpty()) GTEST_SKIP() << "only runs as the child of SecondProcessIsRefused";
    auto db = Firestore::openEmbedded(folder);
    std::cout << "store-held" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

TEST_F(PersistenceTest, SecondProcessIsRefused) {
    { Firestore::openEmbedded(folder()); }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHoldEnv, folder());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StoreHolderChild.*"});
    QByteArray out;
    while (!out.contains("store-held") && child.waitForReadyRead(10000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("store-held")) << out.toStdString();

    QString message;
    EXPECT_EQ(openFailure(folder(), &message), "unavailable");
    EXPECT_TRUE(message.contains("store already in use")) << message.toStdString();

    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(openFailure(folder()), "");
}

TEST_F(PersistenceTest, SecondOpenInSameProcessIsRefused) {
    auto db = Firestore::openEmbedded(folder());
    EXPECT_EQ(openFailure(folder()), "unavailable");
}

TEST_F(PersistenceTest, DamagedStoresGiveClearErrors) {
    const struct {
        const char* name;
        std::function<void(const QString&)> damage;
        const char* code;
    } cases[] = {
        {"GarbageCurrentFile",
         [](const QString& f) {
             QFile current(f + "/CURRENT");
             ASSERT_TRUE(current.open(QIODevice::WriteOnly | QIODevice::Truncate));
             current.write("garbage");
         },
         "data-loss"},
        {"MalformedDocument",
         [](const QString& f) {
             leveldb::DB* raw = nullptr;
             ASSERT_TRUE(leveldb::DB::Open(leveldb::Options(), f.toStdString(), &raw).ok());
             std::unique_ptr<leveldb::DB> db(raw);
             ASSERT_TRUE(db->Put(leveldb::WriteOptions(), "d/docs/bad", "{\"x\": {\"unknownTag\": 1}}").ok());
         },
         "data-loss"},
        {"NotJson",
         [](const QString& f) {
             leveldb::DB* raw = nullptr;
             ASSERT_TRUE(leveldb::DB::Open(leveldb::Options(), f.toStdString(), &raw).ok());
             std::unique_ptr<leveldb::DB> db(raw);
             ASSERT_TRUE(db->Put(leveldb::WriteOptions(), "d/docs/bad", "{\"x\": ").ok());
         },
         "data-loss"},
        {"FolderIsAFile",
         [](const QString& f) {
             QDir(f).removeRecursively();
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "unavailable"},
    };
    for (const auto& c : cases) {
        const QString f = dir.filePath(c.name);
        runTask(Firestore::openEmbedded(f)->doc("docs/ok").set({{"a", 1}}));
        c.damage(f);
        QString message;
        EXPECT_EQ(openFailure(f, &message), c.code) << c.name;
        EXPECT_TRUE(message.contains(f)) << c.name << ": " << message.toStdString();
    }
}

}  // namespace
}  // namespace firestore::testing
