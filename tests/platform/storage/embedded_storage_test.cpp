/*
 * Exercises the store that keeps each object as a plain file under one root folder, mostly on
 * where it refuses to go. The fixture gives a test its own temporary folder, with the store in a
 * subfolder and the upload sources beside it, so a file just outside the store is at hand. Uploads
 * and deletes are coroutine tasks that runTask carries through, and a refusal arrives as a
 * CloudError whose code is compared. The last test reaches the store through the process-wide
 * instance instead.
 */
#include "platform/async/cloud_error.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/storage/embedded_storage.h"
#include "platform/storage/object_path.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace storage;
using testing_support::runTask;

namespace {

// Turns a throw into a value to compare: the CloudError's code, or "(none)" when fn returns
// normally. Any other exception type passes through to the test framework.
QString errorCodeOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const async::CloudError& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}

// The marker text keeps a file that cannot be opened apart from an empty one, which would read as
// an empty array.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class EmbeddedStorageTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Takes its root from dir, so it must stay declared after it; in destruction the order turns
    // round and the store goes before its folder is removed.
    EmbeddedStorage store{dir.path() + "/data"};

    // Writes the source beside the store's folder, not inside it. The QFile closes on return, so
    // the bytes are on disk before the caller uploads them, and a repeated name replaces the
    // earlier content.
    QString localFile(const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
};

TEST(ObjectPath, RefusesPathsThatLeaveTheStore) {
    // Between them these break each rule once or more: empty path, leading slash, a . or ..
    // segment, an empty segment in the middle or at the end, a backslash, a control character.
    const char* refused[] = {
        "",  "/etc/passwd", "products/../../secret", "..", "a/./b", "a//b", "a/", "a\\..\\b",
        "products/s1/\n.jpg",
    };
    for (const char* p : refused)
        EXPECT_EQ(errorCodeOf([&] { checkObjectPath(QString::fromUtf8(p)); }), "invalid-argument") << p;

    // The dots in a..b belong to a longer segment, so they do not climb; only a segment that is
    // exactly . or .. is refused. Spaces and accented letters are allowed.
    const char* accepted[] = {"user_profiles/u1.jpg", "products/s1/1700000000000_0.jpg", "a..b/c.d", "é/x y.png"};
    for (const char* p : accepted)
        EXPECT_EQ(errorCodeOf([&] { checkObjectPath(QString::fromUtf8(p)); }), "(none)") << p;
}

TEST_F(EmbeddedStorageTest, UploadGivesAFileUrlOfTheSameBytes) {
    // The length is given because a plain C string would end at the \x00. It counts 4 + 11 + 2
    // bytes and the literal's own closing zero, 18 in all.
    const QByteArray jpeg("\xff\xd8\xff\xe0 fake jpeg \x00\x01", 18);
    const QString url = runTask(store.putFile(localFile("photo.jpg", jpeg), "products/s1/1700000000000_0.jpg"));

    EXPECT_TRUE(url.startsWith("file:///")) << url.toStdString();
    EXPECT_EQ(readFile(QUrl(url).toLocalFile()), jpeg);
    // The object path is the file's path below the root, unchanged, which is what lets
    // objectPathOf recover it from the URL.
    EXPECT_EQ(QUrl(url).toLocalFile(), store.root() + "/products/s1/1700000000000_0.jpg");
    EXPECT_EQ(store.objectPathOf(url), "products/s1/1700000000000_0.jpg");
}

TEST_F(EmbeddedStorageTest, UploadToTheSamePathReplacesTheObject) {
    const QString url = runTask(store.putFile(localFile("a.jpg", "first"), "salon_images/s1/1.jpg"));
    // The file URL depends on the path alone, so both uploads give the same one and the
    // replacement shows only in the bytes.
    EXPECT_EQ(runTask(store.putFile(localFile("b.jpg", "second"), "salon_images/s1/1.jpg")), url);
    EXPECT_EQ(readFile(QUrl(url).toLocalFile()), "second");
}

TEST_F(EmbeddedStorageTest, NamesWithSpacesAndAccentsRoundTripThroughTheirUrl) {
    // Left raw in a URL, # would begin a fragment and ? a query, cutting the path short. It comes
    // back whole only if both are percent-encoded.
    const QString url = runTask(store.putFile(localFile("a.png", "x"), QString::fromUtf8("salon_images/s 1/é#?.png")));
    EXPECT_EQ(store.objectPathOf(url), QString::fromUtf8("salon_images/s 1/é#?.png"));
    runTask(store.deleteByUrl(url));
    EXPECT_FALSE(QFile::exists(store.root() + QString::fromUtf8("/salon_images/s 1/é#?.png")));
}

TEST_F(EmbeddedStorageTest, DeleteByUrlAndByPath) {
    const QString url = runTask(store.putFile(localFile("a.jpg", "a"), "products/s1/1_0.jpg"));
    runTask(store.putFile(localFile("b.jpg", "b"), "user_profiles/u1.jpg"));

    runTask(store.deleteByUrl(url));
    runTask(store.deleteByPath("user_profiles/u1.jpg"));

    EXPECT_FALSE(QFile::exists(QUrl(url).toLocalFile()));
    EXPECT_FALSE(QFile::exists(store.root() + "/user_profiles/u1.jpg"));
    // A second delete finds nothing.
    EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByUrl(url)); }), "object-not-found");
    EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByPath("user_profiles/u1.jpg")); }), "object-not-found");
}

TEST_F(EmbeddedStorageTest, DeletingAFolderIsNotDeletingAnObject) {
    runTask(store.putFile(localFile("a.jpg", "a"), "products/s1/1_0.jpg"));
    // The folder's path is well formed, so the answer is object-not-found and not
    // invalid-argument, and the file below it stays.
    EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByPath("products/s1")); }), "object-not-found");
    EXPECT_TRUE(QFile::exists(store.root() + "/products/s1/1_0.jpg"));
}

TEST_F(EmbeddedStorageTest, RefusedUrlsTouchNothing) {
    // The victim sits directly beside the store's root, one step up, so a URL that climbs out by a
    // single level would hit it.
    const QString victim = localFile("victim.txt", "keep me");
    const QString root = QUrl::fromLocalFile(store.root()).toString();
    // With a root of /t/data, the third entry decodes to /t/data/a/../../victim.txt, which is
    // /t/victim.txt; before decoding it looks like one ordinary segment. The sibling entry gives
    // /t/datax/a.jpg, which a bare comparison of prefixes would take for a path in the store.
    const QString refused[] = {
        QUrl::fromLocalFile(victim).toString(),                     // a file outside the store
        root + "/../victim.txt",                                    // climbs out
        root + "/a%2F..%2F..%2Fvictim.txt",                         // climbs out once decoded
        root,                                                       // the store itself
        root + "/",
        root + "x/a.jpg",                                           // a sibling folder sharing the prefix
        "https://firebasestorage.googleapis.com/v0/b/x/o/a.jpg?alt=media",
        "file://otherhost" + store.root() + "/a.jpg",
        root + "/a.jpg?x=1",
        "",
        "not a url",
    };
    for (const QString& url : refused)
        EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByUrl(url)); }), "invalid-argument") << url.toStdString();
    EXPECT_EQ(readFile(victim), "keep me");
}

TEST_F(EmbeddedStorageTest, RefusedObjectPathsWriteNothing) {
    // The source does exist, so invalid-argument can only come from the object path; a missing
    // source gives the same code.
    const QString local = localFile("a.jpg", "a");
    for (const char* path : {"../escape.jpg", "/tmp/escape.jpg", "", "a\\b.jpg"}) {
        EXPECT_EQ(errorCodeOf([&] { runTask(store.putFile(local, path)); }), "invalid-argument") << path;
        EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByPath(path)); }), "invalid-argument") << path;
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/data/escape.jpg"));
}

// A symbolic link inside the store's folder must not lead a write or a delete
// to a file outside it: the store is confined by the resolved path.
TEST_F(EmbeddedStorageTest, SymbolicLinksLeadNoWriteOrDeleteOutOfTheStore) {
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.jpg");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString local = localFile("a.jpg", "new bytes");
    runTask(store.putFile(local, "products/s1/first.jpg"));  // the store's folders exist
    // QFile::link takes the target first and the link's name second. Nothing has been stored under
    // salon_images yet, so the name is still free for the link.
    ASSERT_TRUE(QFile::link(outside.path(), store.root() + "/salon_images"));
    ASSERT_TRUE(QFile::link(victim, store.root() + "/products/s1/linked.jpg"));
    ASSERT_TRUE(QFile::link(outside.path(), store.root() + "/products/s1/folder"));

    // The link stands in turn as the top folder, as the object itself and as a deeper folder. Some
    // paths name the existing victim, others a file or folder that a write would have to create.
    const char* refused[] = {"salon_images/victim.jpg", "salon_images/new/x.jpg", "products/s1/linked.jpg",
                             "products/s1/folder/victim.jpg", "products/s1/folder/x.jpg"};
    for (const char* path : refused) {
        EXPECT_EQ(errorCodeOf([&] { runTask(store.putFile(local, path)); }), "invalid-argument") << path;
        EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByPath(path)); }), "invalid-argument") << path;
        EXPECT_EQ(errorCodeOf([&] { runTask(store.deleteByUrl(store.urlOf(path))); }), "invalid-argument") << path;
    }
    EXPECT_EQ(readFile(victim), "keep me");
    // The victim's bytes alone would not reveal a new x.jpg or a new folder beside it, so the
    // whole listing is compared.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"victim.jpg"});
}

// Another user of the machine reads nothing of what the store keeps.
TEST_F(EmbeddedStorageTest, ObjectsAndTheirFoldersAreTheOwnersAlone) {
    runTask(store.putFile(localFile("a.jpg", "a"), "products/s1/1_0.jpg"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A folder's owner also needs the execute bit, without which the files inside cannot be
    // reached.
    const auto ownerFolder = ownerOnly | QFileDevice::ExeOwner;
    // Qt can also report the current user's rights as separate flags. The mask drops those, so the
    // comparison is exact over owner, group and others.
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(store.root() + "/products/s1/1_0.jpg").permissions() & mask, ownerOnly);
    for (const char* folder : {"", "/products", "/products/s1"})
        EXPECT_EQ(QFileInfo(store.root() + folder).permissions() & mask, ownerFolder) << folder;
}

TEST_F(EmbeddedStorageTest, MissingLocalFileFailsAndStoresNothing) {
    EXPECT_EQ(errorCodeOf([&] { runTask(store.putFile(dir.path() + "/none.jpg", "products/s1/x.jpg")); }),
              "invalid-argument");
    EXPECT_FALSE(QFile::exists(store.root() + "/products/s1/x.jpg"));
}

}  // namespace

namespace {

TEST(StorageInstance, DefaultStoreLivesInTheDefaultAppsDataFolder) {
    QTemporaryDir dir;
    // Must come before initializeApp, and no earlier test in the same process may have set up the
    // default app, or this would find one.
    EXPECT_EQ(errorCodeOf([] { Storage::instance(); }), "no-app");

    cloudapp::CloudOptions options;
    options.dataDir = dir.path() + "/data";
    cloudapp::CloudApp::initializeApp(options);

    QFile local(dir.path() + "/a.jpg");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("img");
    // local stays in scope during the upload, so it is closed by hand; otherwise the bytes could
    // still sit in QFile's buffer.
    local.close();
    const QString url = runTask(Storage::instance().putFile(local.fileName(), "user_profiles/u1.jpg"));
    EXPECT_EQ(QUrl(url).toLocalFile(), dir.path() + "/data/storage/user_profiles/u1.jpg");
    // Repeated calls give the same object, not a new store each time.
    EXPECT_EQ(&Storage::instance(), &Storage::instance());
}

}  // namespace
