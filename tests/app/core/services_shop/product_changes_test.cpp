// The product form's save: photos uploaded to the salon's folder with their own image type, the
// product added whole or patched by what changed, and removed photos deleted only after the
// save went through, and only the salon's own files.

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
    RecordingStorage(const QString& folder, const RecordingBackend& db) : m_store(folder), m_db(db) {}

    struct Upload {
        QString path, contentType;
    };
    std::vector<Upload> uploads;
    struct Deletion {
        QString path;
        size_t commitsBefore;
    };
    std::vector<Deletion> deletions;
    bool failUploads = false;

    QCoro::Task<QString> putFile(QString localPath, QString objectPath, QString contentType = {}) override {
        if (failUploads) throw async::CloudError("unavailable", "offline");
        uploads.push_back({objectPath, contentType});
        return m_store.putFile(localPath, objectPath, contentType);
    }
    QCoro::Task<> deleteByUrl(QString url) override { return deleteByPath(objectPathOf(url)); }
    QCoro::Task<> deleteByPath(QString objectPath) override {
        deletions.push_back({objectPath, m_db.commits.size()});
        return m_store.deleteByPath(objectPath);
    }
    QString objectPathOf(const QString& url) const override { return m_store.objectPathOf(url); }
    QString urlOf(const QString& objectPath) const { return m_store.urlOf(objectPath); }

private:
    storage::EmbeddedStorage m_store;
    const RecordingBackend& m_db;
};

// The first bytes of an image of that format: what tells a file's type.
QByteArray imageBytes(const char* format) {
    if (QByteArray(format) == "PNG") return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    return QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);
}

class ProductChangesTest : public RecordingFixture {
protected:
    ProductChangesTest() { storage::Storage::setInstance(&m_files); }
    ~ProductChangesTest() override { storage::Storage::setInstance(nullptr); }

    // A local file with these bytes, named as the owner's file was.
    QString localFile(const QString& name, const QByteArray& bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A photo already in the store, and its address.
    QString storedPhoto(const QString& objectPath) {
        const QString url = runTask(m_files.putFile(localFile("stored.jpg", imageBytes("JPEG")), objectPath));
        m_files.uploads.clear();
        return url;
    }
    ProductModel putProduct(const Map& data) {
        put("products/p1", data);
        return ProductModel::fromFirestore("p1", get("products/p1"));
    }
    void save(ProductChanges::Save save) { runTask(ProductChanges::save(m_service, std::move(save))); }

    async::FakeClock m_clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC)};
    async::ScopedClock m_scopedClock{m_clock};
    QTemporaryDir m_dir;
    RecordingStorage m_files{m_dir.filePath("data"), *m_backend};
    DatabaseService m_service;
};

TEST(ProductPhotos, AreNamedInTheSalonsFolderAndTypedByTheirBytes) {
    EXPECT_EQ(ProductPhotos::objectPath("s1", 1772445600000, 2), "products/s1/1772445600000_2.jpg");
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* type;
    } cases[] = {
        {"photo.jpg", imageBytes("JPEG"), "image/jpeg"},
        {"capture.png", imageBytes("PNG"), "image/png"},
        {"renamed.jpg", imageBytes("PNG"), "image/png"},  // the bytes tell, not the name
        {"photo.webp", "RIFF\x10\0\0\0WEBPVP8 ", "image/webp"},
    };
    for (const auto& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(ProductPhotos::contentTypeOf(file.fileName()), c.type) << c.name;
    }
}

TEST_F(ProductChangesTest, ANewProductGetsItsPhotosUploadedInOrderAndEveryKey) {
    ProductChanges::Save s;
    s.salonId = "s1";
    s.patch.set("name", "Huile d'argan");
    s.patch.set("price", 49.9);
    s.newPhotos = {localFile("a.png", imageBytes("PNG")), localFile("b.jpg", imageBytes("JPEG"))};
    save(s);

    ASSERT_EQ(m_files.uploads.size(), 2u);
    const QString ms = QString::number(m_clock.now().toMSecsSinceEpoch());
    EXPECT_EQ(m_files.uploads[0].path, "products/s1/" + ms + "_0.jpg");
    EXPECT_EQ(m_files.uploads[0].contentType, "image/png");
    EXPECT_EQ(m_files.uploads[1].path, "products/s1/" + ms + "_1.jpg");
    EXPECT_EQ(m_files.uploads[1].contentType, "image/jpeg");

    ASSERT_EQ(m_backend->commits.size(), 1u);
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
    untouched.keptImages = {kept};
    save(untouched);
    EXPECT_TRUE(m_backend->commits.empty()) << "nothing changed, nothing written";

    ProductChanges::Save renamed = untouched;
    renamed.patch.set("name", "Sérum éclat");
    save(renamed);
    ASSERT_EQ(m_backend->commits.size(), 1u);
    EXPECT_EQ(m_backend->commits.front().front().data, (Map{{"name", "Sérum éclat"}}));
    EXPECT_EQ(get("products/p1").at("stock"), Value(7));
}

TEST_F(ProductChangesTest, RemovedPhotosAreDeletedAfterTheSaveAndOnlyTheSalonsOwn) {
    const QString first = storedPhoto("products/s1/1_0.jpg");
    const QString second = storedPhoto("products/s1/1_1.jpg");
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
    EXPECT_EQ(m_files.deletions[0].commitsBefore, 1u) << "deleted once the product no longer lists it";
}

TEST_F(ProductChangesTest, AFailedSaveDeletesNothing) {
    const QString first = storedPhoto("products/s1/1_0.jpg");
    const ProductModel product = putProduct({{"salonId", "s1"}, {"name", "Sérum"}, {"images", Array{first}}});
    ProductChanges::Save s;
    s.salonId = "s1";
    s.stored = product;
    s.droppedImages = {first};
    s.newPhotos = {localFile("a.png", imageBytes("PNG"))};

    m_files.failUploads = true;
    EXPECT_THROW(save(s), async::CloudError);
    m_files.failUploads = false;
    m_backend->inner().failNext("products/p1", "permission-denied");
    EXPECT_THROW(save(s), async::CloudError);

    EXPECT_TRUE(m_backend->commits.empty());
    EXPECT_TRUE(m_files.deletions.empty());
    EXPECT_EQ(get("products/p1").at("images"), Value(Array{first}));
}

}  // namespace
