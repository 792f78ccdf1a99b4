// One table of file-store behaviour, run over the embedded store and over the REST store
// against a loopback server that follows the public REST reference (the store's emulator needs
// a Java runtime and a download that this machine cannot have).

#include "fake_file_store.h"

#include "platform/async/cloud_error.h"
#include "platform/http/client.h"
#include "platform/storage/embedded_storage.h"
#include "platform/storage/rest_storage.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using storage_rest_testing::FakeFileStore;
using testing_support::runTask;

namespace {

enum class Kind { Embedded, Rest };

// Each test runs once per Kind and speaks only to the Storage interface, so both backends must
// give the same results and the same error codes.
class StorageSuite : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (GetParam() == Kind::Embedded) {
            store = std::make_unique<storage::EmbeddedStorage>(dir.filePath("data"));
        } else {
            storage::RestStorageOptions options{QUrl(files.server.origin()), FakeFileStore::kBucket};
            store = std::make_unique<storage::RestStorage>(
                options, network, []() -> QCoro::Task<std::optional<QString>> {
                    // This suite is signed in throughout; signed-out behaviour exists for the REST
                    // store only and is tested with it.
                    co_return QString::fromLatin1(FakeFileStore::kIdToken);
                });
        }
    }
    QString localFile(const QByteArray& bytes) {
        // The counter gives photo-1.jpg, photo-2.jpg and so on, so the sources within one test do
        // not overwrite each other.
        const QString path = dir.filePath(QStringLiteral("photo-%1.jpg").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // What a download URL gives, or none when it gives nothing.
    std::optional<QByteArray> download(const QString& url) {
        const QUrl u(url);
        // The embedded store gives file URLs, read from disk here; the REST store gives http ones,
        // fetched below.
        if (u.isLocalFile()) {
            QFile f(u.toLocalFile());
            if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
            return f.readAll();
        }
        // No bearer is passed: the token in the URL must be enough for a download. A deleted
        // object answers 404, which becomes none.
        const http::Response r = runTask(network.get(u));
        if (r.status != 200) return std::nullopt;
        return r.bytes;
    }
    QString failure(QCoro::Task<> task) {
        try {
            runTask(std::move(task));
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return {};
    }
    QString uploadFailure(const QString& local, const QString& objectPath) {
        // Wraps the upload in a task without a result, the kind failure takes, and drops the URL.
        return failure([](storage::Storage& s, QString l, QString p) -> QCoro::Task<> {
            co_await s.putFile(l, p);
        }(*store, local, objectPath));
    }

    QTemporaryDir dir;
    FakeFileStore files;
    http::NetworkClient network;
    // Declared after network, which the REST store borrows, so the store is destroyed first.
    std::unique_ptr<storage::Storage> store;

private:
    int m_files = 0;
};

TEST_P(StorageSuite, UploadedBytesComeBackUnchangedFromTheDownloadUrl) {
    static constexpr char bytes[] = "\xFF\xD8\xFF\xE0 not really a photo \x00\x01\x02";
    // bytes is an array, so sizeof sees past the inner zero: 28 with the closing zero, 27 without
    // it.
    const QByteArray jpeg(bytes, sizeof bytes - 1);  // the zero byte inside included
    const QString url = runTask(store->putFile(localFile(jpeg), "products/s1/1768467600000_0.jpg"));
    EXPECT_EQ(download(url), jpeg);

    // A second upload to the same path replaces the object.
    const QString again = runTask(store->putFile(localFile("second"), "products/s1/1768467600000_0.jpg"));
    // Read through the second URL, because over REST a replacement brings a new token; the
    // embedded store's URL stays the same.
    EXPECT_EQ(download(again), QByteArray("second"));
}

TEST_P(StorageSuite, DeletesByUrlAndByPath) {
    const QString product = runTask(store->putFile(localFile("p"), "products/s1/1_0.jpg"));
    const QString profile = runTask(store->putFile(localFile("u"), "user_profiles/uid-1.jpg"));

    EXPECT_EQ(failure(store->deleteByUrl(product)), "");
    EXPECT_FALSE(download(product));
    EXPECT_EQ(download(profile), QByteArray("u"));  // the other object stays
    // One backend finds no file and the other gets a 404, yet the caller must see the same code.
    EXPECT_EQ(failure(store->deleteByUrl(product)), "object-not-found");

    EXPECT_EQ(failure(store->deleteByPath("user_profiles/uid-1.jpg")), "");
    EXPECT_FALSE(download(profile));
    EXPECT_EQ(failure(store->deleteByPath("user_profiles/uid-1.jpg")), "object-not-found");
}

TEST_P(StorageSuite, PathsAndUrlsOutsideTheStoreAreRefused) {
    // A real source, so that the refusals in the first loop can only be about the object path.
    const QString local = localFile("x");
    for (const char* path : {"", "/products/a.jpg", "products//a.jpg", "products/../../etc/passwd", "a\\b.jpg"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(uploadFailure(local, path), "invalid-argument");
        EXPECT_EQ(failure(store->deleteByPath(path)), "invalid-argument");
    }
    // Each of these is foreign to both backends: another host, a local file outside the store, and
    // text that is no URL.
    for (const char* url : {"https://elsewhere.invalid/v0/b/corvane.appspot.com/o/a.jpg?alt=media", "file:///etc/passwd",
                            "not a url"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(failure(store->deleteByUrl(url)), "invalid-argument");
    }
    // Here the path is fine and the source is missing, which has the same code.
    EXPECT_EQ(uploadFailure(dir.filePath("missing.jpg"), "products/s1/a.jpg"), "invalid-argument");
    // For the REST store this shows that every refusal above came before a request was sent.
    EXPECT_TRUE(files.server.requests().isEmpty());
}

// The lambda supplies the last part of each test's name, as in
// Backends/StorageSuite.DeletesByUrlAndByPath/Rest, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, StorageSuite, testing::Values(Kind::Embedded, Kind::Rest),
                         [](const auto& info) { return info.param == Kind::Embedded ? "Embedded" : "Rest"; });

}  // namespace
