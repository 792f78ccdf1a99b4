// The embedded store on disk: a reopened store holds exactly what was committed, every value
// type comes back exactly, and a store that is in use or damaged gives a clear error.
#include "firestore_fixture.h"
#include "raw_store.h"

#include "platform/firestore/document_codec.h"
#include "platform/firestore/document_limits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <iostream>
#include <leveldb/db.h>

namespace firestore::testing {
namespace {

// Carries the store's folder from SecondProcessIsRefused to its child process. In an ordinary run
// it is unset, which makes the child's test skip itself.
constexpr char kHoldEnv[] = "CORVANE_TEST_HOLD_STORE";

class PersistenceTest : public ::testing::Test {
protected:
    // Each test gets a fresh directory that is removed with the fixture. folder() names a path
    // inside it that does not exist until a store is opened there.
    QTemporaryDir dir;
    QString folder() const { return dir.filePath("store"); }
    // Returns the code of the error that opening fails with, or "" when it succeeds; message is
    // written only on failure. The opened store is a temporary that is destroyed in the same
    // statement, so a successful call leaves the folder free for the next opening.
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
        // The block closes this store before the next opening, which would otherwise be refused
        // because the store is in use.
        auto db = Firestore::openEmbedded(folder());
        runTask(db->doc("docs/all").set(data));
        // NaN is kept in a document of its own, because it is not equal to itself and would make
        // the comparison of the whole map below fail.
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
        // The valid set() comes before the update of a missing document that makes the commit
        // throw. That a9 is absent later shows that a batch is applied whole or not at all, on
        // disk too.
        failing.set(db->doc("appointments/a9"), {{"salonId", "s1"}});
        failing.update(db->doc("appointments/missing"), {{"n", 1}});
        EXPECT_THROW(runTask(failing.commit()), CloudError);
    }
    auto db = Firestore::openEmbedded(folder());
    // Five appointments, less the removed a1, plus the contact document below a2, make 5. The
    // count covers documents of every collection, nested ones included.
    EXPECT_EQ(db->embedded()->documentCount(), 5u);
    const QuerySnapshot s1 = runTask(db->collection("appointments").where("salonId", Op::Equal, "s1").get());
    // The odd ones, a1 and a3, belong to s1, and a1 was removed.
    EXPECT_EQ(ids(s1), QStringList{"a3"});
    // a0 was stored with n = 0 and then incremented by 10.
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
    // std::endl flushes the text into the pipe. Without the flush it could stay in the buffer
    // while this process blocks on its input, and the parent would wait in vain.
    std::cout << "store-held" << std::endl;
    std::string line;
    // Blocks until the parent closes the pipe; the lines themselves are ignored. db lives until
    // the test returns, so the store is held for this whole time.
    while (std::getline(std::cin, line)) {
    }
}

TEST_F(PersistenceTest, SecondProcessIsRefused) {
    { Firestore::openEmbedded(folder()); }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHoldEnv, folder());
    child.setProcessEnvironment(env);
    // The child is this same test program, filtered down to the one test that holds the store.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=StoreHolderChild.*"});
    QByteArray out;
    while (!out.contains("store-held") && child.waitForReadyRead(10000)) out += child.readAllStandardOutput();
    // The loop above also ends when nothing arrives for ten seconds or the child exits early. The
    // marker is then absent, and the failure shows what the child printed instead.
    ASSERT_TRUE(out.contains("store-held")) << out.toStdString();

    QString message;
    EXPECT_EQ(openFailure(folder(), &message), "unavailable");
    EXPECT_TRUE(message.contains("store already in use")) << message.toStdString();
    // A store another copy is still making has its lock but not yet its CURRENT file: in use too.
    ASSERT_TRUE(QFile::rename(folder() + "/CURRENT", folder() + "/CURRENT.kept"));
    // The lock has to be noticed before the absent CURRENT file. Otherwise this would be reported
    // as data-loss, as it is for a folder that nobody holds.
    EXPECT_EQ(openFailure(folder(), &message), "unavailable");
    EXPECT_TRUE(message.contains("store already in use")) << message.toStdString();
    // Put back so that the last opening finds a complete store again.
    ASSERT_TRUE(QFile::rename(folder() + "/CURRENT.kept", folder() + "/CURRENT"));

    // End of input stops the child's read loop. Waiting for the child to finish makes sure it has
    // let go of the store before the last opening, which must succeed.
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(openFailure(folder()), "");
}

TEST_F(PersistenceTest, SecondOpenInSameProcessIsRefused) {
    auto db = Firestore::openEmbedded(folder());
    // db is still open here. POSIX file locks do not keep out the process that holds them, so this
    // case is checked apart from the one with two processes.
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
             // CURRENT is where leveldb keeps the name of its live manifest. With other text in it
             // the manifest cannot be found, although all the data files are still there.
             QFile current(f + "/CURRENT");
             ASSERT_TRUE(current.open(QIODevice::WriteOnly | QIODevice::Truncate));
             current.write("garbage");
         },
         "data-loss"},
        {"FolderIsAFile",
         [](const QString& f) {
             // The folder has to go first, since a file cannot be created under the name of an
             // existing directory. Nothing stored is damaged in this case, so the code is
             // unavailable and not data-loss.
             QDir(f).removeRecursively();
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         "unavailable"},
    };
    for (const auto& c : cases) {
        const QString f = dir.filePath(c.name);
        // The store is a temporary that lives until the end of this statement: the write is
        // committed and the store closed before its files are damaged.
        runTask(Firestore::openEmbedded(f)->doc("docs/ok").set({{"a", 1}}));
        c.damage(f);
        QString message;
        EXPECT_EQ(openFailure(f, &message), c.code) << c.name;
        // The message must name the folder, so that a user with several stores can tell which one
        // is meant.
        EXPECT_TRUE(message.contains(f)) << c.name << ": " << message.toStdString();
    }
}

TEST_F(PersistenceTest, AFolderWithoutACompleteStoreIsRefusedAndLeftAsItIs) {
    // A store whose tables hold most documents: the second opening turns the first log into a
    // table, the writes after it stay in a new log.
    {
        auto db = Firestore::openEmbedded(folder());
        WriteBatch batch = db->batch();
        for (int i = 0; i < 300; ++i) batch.set(db->doc(QStringLiteral("docs/d%1").arg(i)), {{"i", i}});
        runTask(batch.commit());
    }
    // This opening turns the log of the 300 documents into a table, and the late document goes to
    // the new log. The temporary store is closed again at the end of the statement.
    runTask(Firestore::openEmbedded(folder())->doc("docs/late").set({{"i", -1}}));
    // Makes sure that the setup produced a table. Without one, the test would not cover documents
    // that lie outside the log.
    ASSERT_FALSE(QDir(folder()).entryList({"*.ldb"}).isEmpty());
    // leveldb takes a folder without CURRENT for one that has no store. Creating a store there
    // would clear away the old tables as obsolete, so the opening must be refused before leveldb
    // gets that far.
    ASSERT_TRUE(QFile::remove(folder() + "/CURRENT"));
    const auto before = filesOf(folder());

    QString message;
    EXPECT_EQ(openFailure(folder(), &message), "data-loss");
    // The message has to name the missing file and the command that repairs the store.
    EXPECT_TRUE(message.contains("CURRENT") && message.contains("corvane-admin repair")) << message.toStdString();
    EXPECT_EQ(filesOf(folder()), before) << "nothing in the folder may change";

    // Neither is a folder of other files taken over; an absent or empty one becomes a new store.
    const QString other = dir.filePath("other");
    QDir().mkpath(other);
    QFile note(other + "/notes.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("mine");
    note.close();
    EXPECT_EQ(openFailure(other), "data-loss");
    // Only the note is left: the refused opening has not added a lock or log file either.
    EXPECT_EQ(filesOf(other).size(), 1u);
    const QString empty = dir.filePath("empty");
    QDir().mkpath(empty);
    EXPECT_EQ(openFailure(empty), "");
    // The parent folder is absent as well, so opening must create the whole path.
    EXPECT_EQ(openFailure(dir.filePath("absent/store")), "");
}

// A map value n levels deep: {"n": {"n": ... {}}}.
Value nested(int levels) {
    // levels counts the maps themselves, the empty innermost one included: nested(1) is {} and
    // nested(3) is {"n": {"n": {}}}.
    Value v = Map{};
    for (int i = 1; i < levels; ++i) v = Map{{"n", v}};
    return v;
}

// A document {"x": nested(levels)} in the tagged JSON form of older stores.
std::string legacyNested(int levels) {
    // Built as flat text and not by a recursive encoder, so that even 100,000 levels can be made.
    // legacyNested(2) gives {"x": {"m": {"n": {"m": {}}}}}, where each "m" tags a map and "n" is
    // the field inside it.
    std::string s = "{\"x\": ";
    for (int i = 1; i < levels; ++i) s += "{\"m\": {\"n\": ";
    s += "{\"m\": {}}";
    for (int i = 1; i < levels; ++i) s += "}}";
    return s + "}";
}

TEST_F(PersistenceTest, DamagedDocumentsAreLeftOutAndNamedWhileTheRestOpens) {
    // The text alone fills the permitted size, so the document around it exceeds the limit.
    std::string tooLarge(kMaxDocumentBytes, 'x');
    std::string truncated = encodeDocument({{"name", "Ana"}, {"n", 5}});
    // Cut at the end, the form still begins as a valid binary document, so the damage shows only
    // while its content is being decoded.
    truncated.resize(truncated.size() - 3);
    // The keys are those of the raw store: "d/" followed by the document's path. substr(2) below
    // turns "d/docs/badTag" into "docs/badTag".
    const std::map<std::string, std::string> damaged{
        {"d/docs/badTag", "{\"x\": {\"unknownTag\": 1}}"},
        {"d/docs/notJson", "{\"x\": "},
        {"d/docs/truncated", truncated},
        {"d/docs/deepLegacy", legacyNested(kMaxNestingDepth + 1)},
        {"d/docs/deepBinary", encodeDocument({{"x", nested(kMaxNestingDepth + 1)}})},
        {"d/docs/veryDeepLegacy", legacyNested(100'000)},
        {"d/docs/tooLarge", encodeDocument({{"x", QString::fromStdString(tooLarge)}})},
        {"d/other/unknownEncoding", std::string("\x07garbage")},
    };
    // The limits themselves are kept.
    const std::map<std::string, std::string> fine{
        {"d/docs/deepAtLimit", encodeDocument({{"x", nested(kMaxNestingDepth)}})},
        {"d/docs/legacyAtLimit", legacyNested(kMaxNestingDepth)},
    };
    std::vector<std::pair<std::string, std::string>> all(damaged.begin(), damaged.end());
    all.insert(all.end(), fine.begin(), fine.end());
    // Stored by the program first: the damage changes what they hold, not how many there are.
    {
        auto db = Firestore::openEmbedded(folder());
        WriteBatch batch = db->batch();
        // Numbers are padded to three digits, which gives d000 to d099 and explains the docs/d042
        // read below.
        for (int i = 0; i < 100; ++i) batch.set(db->doc(QStringLiteral("docs/d%1").arg(i, 3, 10, QChar('0'))), {{"i", i}});
        // Only the path matters here; the value is a placeholder that putRaw overwrites.
        for (const auto& [key, value] : all) batch.set(db->doc(QString::fromStdString(key.substr(2))), {{"x", 0}});
        runTask(batch.commit());
    }
    // Runs after the block above has closed the store, and goes past the program's own checks,
    // which is how content beyond the limits gets onto the disk.
    putRaw(folder(), all);

    auto db = Firestore::openEmbedded(folder());
    QStringList left;
    for (const auto& d : db->embedded()->damagedDocuments()) left << d.path;
    QStringList expected;
    for (const auto& [key, value] : damaged) expected << QString::fromStdString(key.substr(2));
    // Both lists are sorted because the order in which damaged documents are reported is not part
    // of what is tested.
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    // The 100 numbered documents and the two at the nesting limit. The seven damaged ones in docs
    // are not counted, and the eighth lies in another collection.
    EXPECT_EQ(runTask(db->collection("docs").count()), 102);
    EXPECT_EQ(runTask(db->doc("docs/d042").get()).get("i"), Value(42));
    EXPECT_EQ(runTask(db->doc("docs/deepAtLimit").get()).get("x"), nested(kMaxNestingDepth));
    // The tagged JSON and the binary form of the same nesting read back as the same value.
    EXPECT_EQ(runTask(db->doc("docs/legacyAtLimit").get()).get("x"), nested(kMaxNestingDepth));
    // A damaged document is simply missing: writing it again replaces it.
    runTask(db->doc("docs/truncated").set({{"name", "Ana"}}));
    EXPECT_EQ(runTask(db->doc("docs/truncated").get()).get("name"), Value("Ana"));
}

// A document is kept in the stored form, in memory as on disk, and read either as its map or as
// its list of top-level fields: both hold the same values, down to the type and the nesting.
TEST(StoredForm, TheFieldListAndTheMapOfADocumentHoldTheSameValues) {
    const QString longText(40, QChar(u'é'));  // beyond the texts shared between documents
    const std::vector<std::pair<const char*, Map>> documents{
        {"empty", {}},
        {"scalars", {{"null", nullptr}, {"yes", true}, {"no", false}, {"int", std::numeric_limits<int64_t>::min()}, {"one", 1},
                     {"oneDouble", 1.0}, {"nan", std::nan("")}, {"when", Timestamp{-62135596800, 999'999'999}}}},
        {"texts", {{"short", "Coupe"}, {"long", longText}, {"empty", ""}, {"emoji", QString::fromUtf8("💅 \"q\"")},
                   {QString::fromUtf8("clé é"), "key outside ASCII"}}},
        {"others", {{"bytes", QByteArray("\0\x01\xff", 3)}, {"ref", Reference{"salons/s1"}}, {"geo", GeoPoint{33.5, -7.5}}}},
        {"nested", {{"list", Array{1, "a", Array{}, Map{{"k", Timestamp{1, 2}}}}},
                    {"map", Map{{"deep", Map{{"deeper", Array{nullptr, Map{}}}}}, {"emptyMap", Map{}}}},
                    {"deepest", nested(kMaxNestingDepth)}}},
    };
    // More distinct short texts than the decoder shares: the others are read all the same.
    Map manyTexts;
    for (int i = 0; i < 20'000; ++i) manyTexts[QStringLiteral("k%1").arg(i)] = QStringLiteral("v%1").arg(i);
    std::vector<std::pair<const char*, Map>> all = documents;
    all.emplace_back("manyTexts", manyTexts);
    auto db = Firestore::inMemory();
    for (const auto& [name, data] : all) {
        SCOPED_TRACE(name);
        const DocumentReference ref = db->doc(QStringLiteral("docs/") + name);
        runTask(ref.set(data));
        const DocumentSnapshot doc = runTask(ref.get());
        const auto stored = doc.storedFieldList();
        ASSERT_TRUE(stored) << "a committed document keeps its stored form";
        const FieldList& fields = stored->fields;
        // Taken in the map's own order and compared index by index below, so the field list must
        // hold the fields in that order and none twice.
        const std::vector<std::pair<QString, Value>> expected(data.begin(), data.end());
        ASSERT_EQ(fields.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const QString& name = expected[i].first;
            // Field names are kept as UTF-8 bytes, while the map has them as QString. named()
            // compares the two, and the checks below pin down that it does so by characters.
            EXPECT_EQ(QString::fromUtf8(fields[i].name.data(), qsizetype(fields[i].name.size())), name);
            EXPECT_TRUE(fields[i].named(name)) << name.toStdString();
            // The same bytes read as Latin-1 units, a name one character longer or shorter: others.
            for (const QString& other : {QString::fromLatin1(name.toUtf8()), name + u'x', name.chopped(name.isEmpty() ? 0 : 1)}) {
                // For an ASCII name the Latin-1 reading is the name itself and is skipped. For é
                // the two UTF-8 bytes become two characters, which must not match.
                if (other != name) {
                    EXPECT_FALSE(fields[i].named(other)) << name.toStdString() << " / " << other.toStdString();
                }
            }
            // NaN is no value equal to itself: compared by its type and its being NaN.
            const Value& v = fields[i].value;
            if (expected[i].second.isDouble() && std::isnan(expected[i].second.toDouble())) {
                EXPECT_TRUE(v.isDouble() && std::isnan(v.toDouble()));
            } else {
                EXPECT_EQ(v, expected[i].second) << expected[i].first.toStdString();
            }
        }
        // The document with NaN is left out, since its map would not equal itself; its fields have
        // been checked one by one above.
        if (!data.contains("nan")) {
            EXPECT_EQ(Value(doc.data()), Value(data));
        }
    }
    EXPECT_FALSE(runTask(db->doc("docs/missing").get()).storedFieldList()) << "a missing document has none";

    // A damaged stored form fails both readings the same way.
    std::string truncated = encodeDocument({{"name", "Ana"}, {"n", 5}});
    truncated.resize(truncated.size() - 3);
    // Each form is decoded directly, without a store, because opening a store would leave such
    // documents out before they could be read.
    for (const std::string& bad : {truncated, std::string("\x07garbage"), std::string()}) {
        QString viaMap, viaList;
        try {
            decodeDocument(bad);
        } catch (const CloudError& e) {
            viaMap = e.code() + e.message();
        }
        try {
            decodeFieldList(bad);
        } catch (const CloudError& e) {
            viaList = e.code() + e.message();
        }
        // A decoder that does not throw leaves its text empty, so this line also fails when the
        // damage goes unnoticed. The next one then requires the same code and message from the
        // other reading.
        EXPECT_TRUE(viaMap.startsWith("data-loss")) << viaMap.toStdString();
        EXPECT_EQ(viaList, viaMap);
    }
}

TEST_F(PersistenceTest, AStoreInThePreviousEncodingOpensReadsTheSameAndIsConvertedOnce) {
    // Documents as the tagged JSON form stored them, every kind of value among them.
    const std::vector<std::pair<std::string, std::string>> legacy{
        {"d/appointments/a1",
         R"({"salonId":"s1","price":35.5,"count":3,"big":9007199254740993,"flag":true,"none":null,)"
         R"("dateTime":{"t":[1741357800,123456789]},"raw":{"b":"AAH/"},"salon":{"r":"salons/s1"},)"
         R"("place":{"g":[33.5731,-7.5898]},"nan":{"d":"NaN"},"inf":{"d":"-Infinity"},)"
         R"("tags":["a",1,{"t":[1,2]},{"m":{}}],"nested":{"m":{"inner":{"m":{"k":"Épilation 💅"}}}},)"
         R"("m":{"m":{"looksLikeTag":1}}})"},
        {"d/appointments/a2", R"({"salonId":"s2","dateTime":{"t":[1741300000,0]}})"},
        {"d/appointments/a1/private/contact", R"({"clientName":"Ana"})"},
    };
    // No store has been opened here yet, so the folder is made by hand before the raw documents go
    // in.
    QDir().mkpath(folder());
    putRaw(folder(), legacy);
    // What the tagged text above must read as: "t" holds seconds and nanoseconds, "b" Base64, "r"
    // a reference, "g" a position, "d" a double JSON cannot write, "m" a map. AAH/ decodes to the
    // bytes 00 01 FF. The value of big is 2^53 + 1, which a double cannot hold, so it shows that
    // integers are not read through one. The nan field is absent because check() tests it
    // separately.
    const Map a1{
        {"salonId", "s1"},
        {"price", 35.5},
        {"count", 3},
        {"big", int64_t(9007199254740993)},
        {"flag", true},
        {"none", nullptr},
        {"dateTime", Timestamp{1741357800, 123456789}},
        {"raw", QByteArray("\x00\x01\xff", 3)},
        {"salon", Reference{"salons/s1"}},
        {"place", GeoPoint{33.5731, -7.5898}},
        {"inf", -std::numeric_limits<double>::infinity()},
        {"tags", Array{"a", 1, Timestamp{1, 2}, Map{}}},
        {"nested", Map{{"inner", Map{{"k", QString::fromUtf8("Épilation 💅")}}}}},
        {"m", Map{{"looksLikeTag", 1}}},
    };
    // Run on the first opening and again after the reopening, so that the converted documents are
    // held to the same expectations as the old ones.
    const auto check = [&](Firestore& db) {
        Map read = runTask(db.doc("appointments/a1").get()).data();
        ASSERT_TRUE(read.count("nan") && read.at("nan").isDouble() && std::isnan(read.at("nan").toDouble()));
        // Removed from the copy before the comparison, as a NaN would make the two maps unequal.
        read.erase("nan");
        EXPECT_EQ(Value(read), Value(a1));
        EXPECT_EQ(ids(runTask(db.collection("appointments").where("salonId", Op::Equal, "s2").get())), QStringList{"a2"});
        EXPECT_EQ(runTask(db.doc("appointments/a1/private/contact").get()).get("clientName"), Value("Ana"));
    };
    {
        auto db = Firestore::openEmbedded(folder());
        EXPECT_TRUE(db->embedded()->damagedDocuments().empty());
        check(*db);
    }
    // Converted on that first opening: the stored forms are binary now, and read the same.
    {
        leveldb::DB* raw = nullptr;
        ASSERT_TRUE(leveldb::DB::Open(leveldb::Options(), folder().toStdString(), &raw).ok());
        // Owns the raw handle, so that leveldb is closed at the end of the block. The opening
        // after it would otherwise find the store in use.
        std::unique_ptr<leveldb::DB> store(raw);
        for (const auto& [key, value] : legacy) {
            std::string now;
            ASSERT_TRUE(store->Get(leveldb::ReadOptions(), key, &now).ok());
            // Read straight from leveldb, since the documents look the same through Firestore in
            // either form.
            EXPECT_FALSE(isLegacyEncoding(now)) << key;
        }
    }
    auto db = Firestore::openEmbedded(folder());
    check(*db);
}

TEST_F(PersistenceTest, IndexesNeededOnceAreReadyAfterReopeningAndFollowWrites) {
    // An equality on one field with a range on another. No order is asked for, and the results
    // come sorted by the range field, day.
    const auto agenda = [](Firestore& db) {
        return ids(runTask(db.collection("appointments")
                               .where("salonId", Op::Equal, "s1")
                               .where("day", Op::GreaterOrEqual, 2)
                               .get()));
    };
    {
        auto db = Firestore::openEmbedded(folder());
        WriteBatch batch = db->batch();
        for (int i = 0; i < 6; ++i) batch.set(db->doc(QStringLiteral("appointments/a%1").arg(i)), {{"salonId", i % 2 ? "s1" : "s2"}, {"day", i}});
        runTask(batch.commit());
        // The odd ones belong to s1. a1 has day 1 and falls below the range, which leaves a3 and
        // a5.
        EXPECT_EQ(agenda(*db), (QStringList{"a3", "a5"}));
    }
    auto db = Firestore::openEmbedded(folder());
    EXPECT_EQ(agenda(*db), (QStringList{"a3", "a5"}));
    // Three ways in which a write can change the result: a1 goes from day 1 to 9 and enters the
    // range, a5 leaves by removal, and the new a7 sits exactly on the inclusive bound 2.
    runTask(db->doc("appointments/a1").update({{"day", 9}}));
    runTask(db->doc("appointments/a5").remove());
    runTask(db->doc("appointments/a7").set({{"salonId", "s1"}, {"day", 2}}));
    // Ordered by day, 2, 3 and 9, and not by id, which would put a1 first.
    EXPECT_EQ(agenda(*db), (QStringList{"a7", "a3", "a1"}));
}

}  // namespace
}  // namespace firestore::testing
