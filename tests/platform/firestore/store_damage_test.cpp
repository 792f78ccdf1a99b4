// A store damaged on disk. Each kind of damage ends in one of three ways: the store opens with
// every acknowledged document; it is refused and left as it was, with its reason; or it is
// refused, and the repair rebuilds a store that opens and names exactly the documents it could
// not keep.
#include "filling_disk.h"
#include "firestore_fixture.h"
#include "raw_store.h"

#include "platform/firestore/document_codec.h"
#include "platform/firestore/store_repair.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <leveldb/db.h>

namespace firestore::testing {
namespace {

using Documents = std::map<QString, Map>;  // by path

const QStringList kCollections{"docs", "bulk", "late"};

Documents documentsOf(Firestore& db) {
    Documents out;
    for (const QString& collection : kCollections) {
        for (const DocumentSnapshot& d : runTask(db.collection(collection).get()).docs()) out[d.path()] = d.data();
    }
    return out;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Flips one bit in the middle of needle, in the file of the folder whose name ends with suffix
// that holds it.
void flipBitInside(const QString& folder, const QString& suffix, const QByteArray& needle) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*" + suffix}, QDir::Files)) {
        QByteArray bytes = contents(file.filePath());
        const qsizetype at = bytes.indexOf(needle);
        if (at < 0) continue;
        bytes[at + needle.size() / 2] = char(bytes[at + needle.size() / 2] ^ 0x10);
        overwrite(file.filePath(), bytes);
        return;
    }
    FAIL() << "no " << suffix.toStdString() << " file holds the bytes";
}

QString manifestOf(const QString& folder) { return folder + "/" + QString::fromLatin1(contents(folder + "/CURRENT").trimmed()); }

// The offset of the last record of a small leveldb log (no record of it spans a block).
qsizetype lastRecordOf(const QByteArray& log) {
    qsizetype pos = 0, last = 0;
    while (pos + 7 <= log.size()) {
        last = pos;
        pos += 7 + (uint8_t(log[pos + 4]) | (uint8_t(log[pos + 5]) << 8));
    }
    return last;
}

void rawWrite(const QString& folder, leveldb::Env* env, const std::function<void(leveldb::DB&)>& write) {
    leveldb::Options options;
    options.env = env;
    leveldb::DB* raw = nullptr;
    ASSERT_TRUE(leveldb::DB::Open(options, folder.toStdString(), &raw).ok());
    std::unique_ptr<leveldb::DB> db(raw);
    write(*db);
}

// The two stores the cases damage copies of, made once.
enum class Layout {
    // 300 documents in a table, with random payloads (leveldb keeps their blocks uncompressed, so
    // a damaged block can still be read, unverified, for the documents it held), then 5
    // documents committed one by one, in the current log.
    Small,
    // The same, then twice 450 large documents in a later session, each time more than leveldb
    // keeps in memory: the commit after the first starts a new log, and once leveldb made a table
    // of them, a further entry of the MANIFEST names it and the next log; the commit after the
    // second waits for that.
    WithATableMadeInTheSession,
};

class StoreDamageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        s_written = new std::map<Layout, Documents>;
        QRandomGenerator random(36);
        const auto payload = [&random] {
            QByteArray bytes(200, Qt::Uninitialized);
            for (char& c : bytes) c = char(random.bounded(256));
            return bytes;
        };
        Documents& small = (*s_written)[Layout::Small];
        const auto commitLate = [&](Firestore& db, Documents& written, int i) {
            const QString path = QStringLiteral("late/l%1").arg(i);
            written[path] = {{"n", i}, {"payload", payload()}};
            runTask(db.doc(path).set(written[path]));
        };
        {
            auto db = Firestore::openEmbedded(templateOf(Layout::Small));
            WriteBatch batch = db->batch();
            for (int i = 0; i < 300; ++i) {
                const QString path = QStringLiteral("docs/d%1").arg(i, 3, 10, QChar('0'));
                small[path] = {{"n", i}, {"payload", payload()}};
                batch.set(db->doc(path), small[path]);
            }
            runTask(batch.commit());
        }
        {
            auto db = Firestore::openEmbedded(templateOf(Layout::Small));
            for (int i = 0; i < 5; ++i) commitLate(*db, small, i);
        }
        Documents& flushed = (*s_written)[Layout::WithATableMadeInTheSession] = small;
        copyFolder(templateOf(Layout::Small), templateOf(Layout::WithATableMadeInTheSession));
        auto db = Firestore::openEmbedded(templateOf(Layout::WithATableMadeInTheSession));
        for (const QChar part : {u'a', u'b'}) {
            WriteBatch bulk = db->batch();
            for (int i = 0; i < 450; ++i) {
                const QString path = QStringLiteral("bulk/%1%2").arg(part).arg(i, 3, 10, QChar('0'));
                flushed[path] = {{"text", QString(10'000, QChar(u'a' + i % 26))}};
                bulk.set(db->doc(path), flushed[path]);
            }
            runTask(bulk.commit());
            commitLate(*db, flushed, part == u'a' ? 5 : 6);
        }
    }
    static void TearDownTestSuite() {
        delete s_written;
        delete s_dir;
    }
    static QString templateOf(Layout layout) { return s_dir->filePath(QString::number(int(layout))); }
    static void copyFolder(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(file.filePath(), to + "/" + file.fileName()));
        }
    }

    static QByteArray payloadOf(const QString& path) { return s_written->at(Layout::Small).at(path).at("payload").toBytes(); }

    QString openFailure(QString* message) const {
        try {
            Firestore::openEmbedded(folder);
        } catch (const CloudError& e) {
            *message = e.message();
            return e.code();
        }
        return {};
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline std::map<Layout, Documents>* s_written = nullptr;
    QTemporaryDir dir;
    const QString folder = dir.filePath("store");
};

TEST_F(StoreDamageTest, EachDamageEndsInAnOpenedStoreARefusalOrAnExactRepair) {
    enum class Outcome { Opens, Refused, Repaired };
    const struct {
        const char* name;
        Layout layout;
        std::function<void(const QString& folder, Documents& held)> damage;
        Outcome outcome;
        const char* code;    // and the reason of a refusal
        const char* reason;
        bool losesDocuments;  // in the repair
    } cases[] = {
        {"FlippedBitInATable", Layout::Small, [](const QString& f, Documents&) { flipBitInside(f, ".ldb", payloadOf("docs/d150")); },
         Outcome::Repaired, "data-loss", "corrupt", true},
        {"FlippedBitInTheLog", Layout::Small, [](const QString& f, Documents&) { flipBitInside(f, ".log", payloadOf("late/l2")); },
         Outcome::Repaired, "data-loss", "corrupt", true},
        {"ManifestCutByThreeBytes", Layout::WithATableMadeInTheSession,
         [](const QString& f, Documents&) {
             const QByteArray m = contents(manifestOf(f));
             overwrite(manifestOf(f), m.left(m.size() - 3));
         },
         Outcome::Repaired, "data-loss", "MANIFEST names the log", false},
        {"ManifestCutByItsLastEntry", Layout::WithATableMadeInTheSession,
         [](const QString& f, Documents&) {
             const QByteArray m = contents(manifestOf(f));
             overwrite(manifestOf(f), m.left(lastRecordOf(m)));
         },
         Outcome::Repaired, "data-loss", "MANIFEST names the log", false},
        {"CurrentLogDeleted", Layout::Small,
         [](const QString& f, Documents&) {
             for (const QString& log : QDir(f).entryList({"*.log"})) ASSERT_TRUE(QFile::remove(f + "/" + log));
         },
         Outcome::Refused, "data-loss", "is gone", false},
        {"DocumentDeletedBehindItsBack", Layout::Small,
         [](const QString& f, Documents& held) {
             rawWrite(f, leveldb::Env::Default(), [](leveldb::DB& db) { ASSERT_TRUE(db.Delete({}, "d/docs/d010").ok()); });
             held.erase("docs/d010");
         },
         Outcome::Repaired, "data-loss", "holds 304 documents where its last save recorded 305", false},
        // What a full disk left behind before: leveldb wrote on after a record it could not finish.
        {"WrittenOnAfterATornRecord", Layout::Small,
         [](const QString& f, Documents& held) {
             FillingDisk disk;
             rawWrite(f, &disk, [&](leveldb::DB& db) {
                 disk.fill(FillingDisk::Failing::Writes, 10);
                 ASSERT_FALSE(db.Put({}, "d/late/torn", encodeDocument({{"n", -1}})).ok());
                 disk.free();
                 for (int i = 0; i < 5; ++i) {
                     const QString path = QStringLiteral("late/after%1").arg(i);
                     held[path] = {{"n", i}};
                     ASSERT_TRUE(db.Put({}, "d/" + path.toStdString(), encodeDocument(held[path])).ok());
                 }
             });
         },
         Outcome::Repaired, "data-loss", "corrupt", false},
        {"LeftoverTableOfAnInterruptedCompaction", Layout::Small,
         [](const QString& f, Documents&) {
             const QString table = QDir(f).entryList({"*.ldb"}).first();
             ASSERT_TRUE(QFile::copy(f + "/" + table, f + "/999999.ldb"));
         },
         Outcome::Opens, "", "", false},
        {"UnfinishedRecordAtTheEndOfTheLog", Layout::Small,
         [](const QString& f, Documents&) {
             QFile log(f + "/" + QDir(f).entryList({"*.log"}).last());
             ASSERT_TRUE(log.open(QIODevice::Append));
             log.write(QByteArray("\x12\x34\x56\x78\xff\x00\x01garbage", 15));
         },
         Outcome::Opens, "", "", false},
        {"LockFileIsAFolder", Layout::Small,
         [](const QString& f, Documents&) {
             ASSERT_TRUE(QFile::remove(f + "/LOCK"));
             ASSERT_TRUE(QDir().mkdir(f + "/LOCK"));
         },
         Outcome::Refused, "unavailable", "Is a directory", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        copyFolder(templateOf(c.layout), folder);
        Documents held = s_written->at(c.layout);
        c.damage(folder, held);
        const auto before = storeFilesOf(folder);

        if (c.outcome == Outcome::Opens) {
            auto db = Firestore::openEmbedded(folder);
            EXPECT_EQ(documentsOf(*db), held);
            continue;
        }
        QString message;
        EXPECT_EQ(openFailure(&message), c.code);
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        EXPECT_FALSE(message.contains("in use")) << message.toStdString();
        EXPECT_EQ(storeFilesOf(folder), before) << "a refused store is left as it was";
        if (c.outcome == Outcome::Refused) continue;

        const StoreRepair repair = repairStore(folder);
        auto db = Firestore::openEmbedded(folder);
        const Documents repaired = documentsOf(*db);
        QStringList expectedLost;
        for (const auto& [path, data] : held) {
            const auto kept = repaired.find(path);
            if (kept == repaired.end() || kept->second != data) expectedLost << path;
        }
        for (const auto& [path, data] : repaired) EXPECT_TRUE(held.contains(path)) << path.toStdString() << " came from nowhere";
        QStringList lost;
        for (const LostDocument& l : repair.lost) lost << l.path;
        EXPECT_EQ(lost, expectedLost);
        EXPECT_EQ(!lost.isEmpty(), c.losesDocuments) << lost.join(' ').toStdString();
        EXPECT_EQ(repair.check.documents, repaired.size());
    }
}

}  // namespace
}  // namespace firestore::testing
