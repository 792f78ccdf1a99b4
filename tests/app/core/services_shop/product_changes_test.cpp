// The product form's save: photos uploaded to the salon's folder with their own image type, the
// product added whole or patched by what changed, and removed photos deleted only after the
// save went through, and only the salon's own files; a failed save takes back its uploads.

#include "app/core/services/product_changes.h"
#include "app/core/services/product_photos.h"
#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/storage/embedded_storage.h"

#include "recording_database.h"

#include <QFile>
#include <QTemporaryDir>

using firestore::Array;
using firestore::Map;
using firestore::Value;
using namespace testing_support;

namespace {

// The embedded file store, recording each upload's type and each deletion with the number of
// commits stored by then.
class RecordingStorage final : public storage::Storage {
public:
    // Keeps only a reference to the backend, which must outlive this store. In the fixture below
    // the backend belongs to the base class, so it is destroyed later.
    RecordingStorage(const QString& folder, const RecordingBackend& db) : m_store(folder), m_db(db) {}

    struct Upload {
        QString path, contentType;
    };
    std::vector<Upload> uploads;
    struct Deletion {
        QString path;
        // Places a deletion relative to the database writes, which are recorded elsewhere: 0 means
        // the file was deleted before any commit, 1 that one had gone through.
        size_t commitsBefore;
    };
    std::vector<Deletion> deletions;
    // Compared with the length of uploads, so clearing that list also restarts the count. With 1,
    // the first upload is stored and the second throws.
    int uploadsBeforeFailure = -1;  // from then on uploads fail; -1: never

    // The failure is thrown before the upload is recorded, so uploads holds only those handed to
    // the store.
    QCoro::Task<QString> putBytes(QByteArray bytes, QString objectPath, QString contentType = {}) override {
        if (uploadsBeforeFailure >= 0 && int(uploads.size()) >= uploadsBeforeFailure)
            throw async::CloudError("unavailable", "offline");
        uploads.push_back({objectPath, contentType});
        return m_store.putBytes(bytes, objectPath, contentType);
    }
    // Goes through deleteByPath, so a deletion by address is recorded once and in the same form as
    // one by path.
    QCoro::Task<> deleteByUrl(QString url) override { return deleteByPath(objectPathOf(url)); }
    QCoro::Task<> deleteByPath(QString objectPath) override {
        deletions.push_back({objectPath, m_db.commits.size()});
        return m_store.deleteByPath(objectPath);
    }
    QString objectPathOf(const QString& url) const override { return m_store.objectPathOf(url); }
    QString urlOf(const QString& objectPath) const { return m_store.urlOf(objectPath); }
    // Looks at the disk itself rather than at the recorded calls, so it tells whether a deletion
    // really took effect.
    bool has(const QString& objectPath) const { return QFile::exists(m_store.root() + "/" + objectPath); }

private:
    storage::EmbeddedStorage m_store;
    const RecordingBackend& m_db;
};

// A picture as the form holds it once read and checked.
PickedImage photo(const char* type) { return PickedImage{QByteArray("bytes of ") + type, type, nullptr}; }

// Member order matters here: the scoped clock needs the clock, and the file store needs the
// temporary folder, so each is declared after what it uses.
class ProductChangesTest : public RecordingFixture {
protected:
    // The body runs once m_files is built, and the destructor's body runs before it is destroyed,
    // so the global instance never points to a dead store.
    ProductChangesTest() { storage::Storage::setInstance(&m_files); }
    ~ProductChangesTest() override { storage::Storage::setInstance(nullptr); }

    // A photo already in the store, and its address.
    QString storedPhoto(const QString& objectPath) {
        const QString url = runTask(m_files.putBytes("stored", objectPath));
        // Forgets the setup upload, so that uploads later holds only what the save under test
        // sent.
        m_files.uploads.clear();
        return url;
    }
    // Builds the model from the document as read back, so the save compares against what is really
    // stored.
    ProductModel putProduct(const Map& data) {
        put("products/p1", data);
        return ProductModel::fromFirestore("p1", get("products/p1"));
    }
    // Takes a copy, so a test can run the same Save a second time.
    void save(ProductChanges::Save save) { runTask(ProductChanges::save(m_service, std::move(save))); }

    // Time stands still, so the milliseconds in the names of uploaded photos can be computed by
    // the test, before or after the save.
    async::FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)};
    async::ScopedClock m_scopedClock{m_clock};
    QTemporaryDir m_dir;
    RecordingStorage m_files{m_dir.filePath("data"), *m_backend};
    DatabaseService m_service;
};

TEST(ProductPhotos, AreNamedInTheSalonsFolder) {
    EXPECT_EQ(ProductPhotos::objectPath("s1", 1772445600000, 2), "products/s1/1772445600000_2.jpg");
}

TEST_F(ProductChangesTest, ANewProductGetsItsPhotosUploadedInOrderAndEveryKey) {
    // Leaving stored unset is what makes this save add a product instead of patching one.
    ProductChanges::Save s;
    s.salonId = "s1";
    s.patch.set("name", "Huile d'argan");
    s.patch.set("price", 49.9);
    s.newPhotos = {photo("image/png"), photo("image/jpeg")};
    save(s);

    ASSERT_EQ(m_files.uploads.size(), 2u);
    const QString ms = QString::number(m_clock.now().toMSecsSinceEpoch());
    EXPECT_EQ(m_files.uploads[0].path, "products/s1/" + ms + "_0.jpg");
    // The name ends in .jpg even for a PNG, so the content type is the only thing that carries the
    // real format.
    EXPECT_EQ(m_files.uploads[0].contentType, "image/png");
    EXPECT_EQ(m_files.uploads[1].path, "products/s1/" + ms + "_1.jpg");
    EXPECT_EQ(m_files.uploads[1].contentType, "image/jpeg");

    ASSERT_EQ(m_backend->commits.size(), 1u);
    // The id of a new product is not known beforehand, so its path is taken from the recorded
    // write.
    const QString path = m_backend->commits.front().front().path;
    const Map stored = get(path);
    EXPECT_EQ(stored.size(), 14u) << "a new product is written whole";
    EXPECT_EQ(stored.at("salonId"), Value("s1"));
    EXPECT_EQ(stored.at("name"), Value("Huile d'argan"));
    EXPECT_EQ(stored.at("price"), Value(49.9));
    EXPECT_EQ(stored.at("images"), Value(Array{m_files.urlOf(m_files.uploads[0].path), m_files.urlOf(m_files.uploads[1].path)}));
    EXPECT_TRUE(stored.at("createdAt").isTimestamp());
    EXPECT_TRUE(m_files.deletions.empty());
}

TEST_F(ProductChangesTest, AnEditWritesOnlyThePatchAndTheImagesWhenTheyChanged) {
    const QString kept = storedPhoto("products/s1/1_0.jpg");
    const ProductModel product = putProduct({{"salonId", "s1"}, {"name", "Sérum"}, {"stock", 7}, {"images", Array{kept}}});

    ProductChanges::Save untouched;
    untouched.salonId = "s1";
    untouched.stored = product;
    // The kept list equals the stored images and the patch is empty, so there is no difference to
    // write.
    untouched.keptImages = {kept};
    save(untouched);
    EXPECT_TRUE(m_backend->commits.empty()) << "nothing changed, nothing written";

    ProductChanges::Save renamed = untouched;
    renamed.patch.set("name", "Sérum éclat");
    save(renamed);
    ASSERT_EQ(m_backend->commits.size(), 1u);
    // The kept images are passed again but do not appear in the write, because they match the
    // stored ones.
    EXPECT_EQ(m_backend->commits.front().front().data, (Map{{"name", "Sérum éclat"}}));
    EXPECT_EQ(get("products/p1").at("stock"), Value(7));
}

TEST_F(ProductChangesTest, RemovedPhotosAreDeletedAfterTheSaveAndOnlyTheSalonsOwn) {
    const QString first = storedPhoto("products/s1/1_0.jpg");
    const QString second = storedPhoto("products/s1/1_1.jpg");
    // This file lives in the same store, so only its folder, s2 instead of s1, tells the save to
    // leave it alone.
    const QString otherSalon = storedPhoto("products/s2/1_0.jpg");
    const QString foreign = QStringLiteral("https://cdn.example.com/p.jpg");
    const ProductModel product =
        putProduct({{"salonId", "s1"}, {"name", "Sérum"}, {"images", Array{first, second, otherSalon, foreign}}});

    ProductChanges::Save s;
    s.salonId = "s1";
    s.stored = product;
    s.keptImages = {second};
    s.droppedImages = {first, otherSalon, foreign};
    save(s);

    EXPECT_EQ(get("products/p1").at("images"), Value(Array{second}));
    ASSERT_EQ(m_files.deletions.size(), 1u) << "another salon's file and a foreign address stay";
    EXPECT_EQ(m_files.deletions[0].path, "products/s1/1_0.jpg");
    // putProduct cleared the commits, so the count of 1 is the save itself. Deleting earlier could
    // leave the product listing a missing file if the write then failed.
    EXPECT_EQ(m_files.deletions[0].commitsBefore, 1u) << "deleted once the product no longer lists it";
}

// Photos uploaded by a save that fails are listed nowhere: they are deleted again, and the photos
// the owner removed stay, since the product still lists them.
TEST_F(ProductChangesTest, AFailedSaveDeletesTheUploadsItMadeAndNothingElse) {
    const QString first = storedPhoto("products/s1/1_0.jpg");
    const ProductModel product = putProduct({{"salonId", "s1"}, {"name", "Sérum"}, {"images", Array{first}}});
    ProductChanges::Save s;
    s.salonId = "s1";
    s.stored = product;
    s.droppedImages = {first};
    s.newPhotos = {photo("image/png"), photo("image/jpeg")};
    const QString ms = QString::number(m_clock.now().toMSecsSinceEpoch());

    // The first failure comes during the uploads: one photo is stored, the next throws, and the
    // product is never written.
    m_files.uploadsBeforeFailure = 1;  // the second upload fails
    EXPECT_THROW(save(s), async::CloudError);
    ASSERT_EQ(m_files.deletions.size(), 1u);
    EXPECT_EQ(m_files.deletions[0].path, "products/s1/" + ms + "_0.jpg") << "the first upload, taken back";

    m_files.uploadsBeforeFailure = -1;
    // Both lists are emptied so that the second attempt is judged alone. The clock has not moved,
    // so it uses the same file names again.
    m_files.uploads.clear();
    m_files.deletions.clear();
    // The second failure comes after both uploads, when the product is written. It is raised below
    // the recorder, which stores a commit only once it went through, so commits stays empty.
    m_backend->inner().failNext("products/p1", "permission-denied");
    EXPECT_THROW(save(s), async::CloudError);
    ASSERT_EQ(m_files.uploads.size(), 2u);
    ASSERT_EQ(m_files.deletions.size(), 2u) << "both uploads of the failed write";
    EXPECT_EQ(m_files.deletions[0].path, m_files.uploads[0].path);
    EXPECT_EQ(m_files.deletions[1].path, m_files.uploads[1].path);
    EXPECT_FALSE(m_files.has(m_files.uploads[0].path));

    EXPECT_TRUE(m_backend->commits.empty());
    EXPECT_EQ(get("products/p1").at("images"), Value(Array{first}));
    EXPECT_TRUE(m_files.has("products/s1/1_0.jpg")) << "the removed photo is still listed, so kept";
}

}  // namespace
