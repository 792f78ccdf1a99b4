// The REST file store's requests as the public reference has them, and its failures.

#include "fake_file_store.h"

#include "platform/async/cloud_error.h"
#include "platform/http/client.h"
#include "platform/storage/rest_storage.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using storage_rest_testing::FakeFileStore;
using testing_support::runTask;

namespace {

// Runs a RestStorage through a real network client against the fake store, so tests can look at
// both the request that was sent and the result the caller gets.
class RestStorageTest : public testing::Test {
protected:
    QTemporaryDir dir;
    FakeFileStore files;
    http::NetworkClient network;
    // Read by the token source below whenever it is asked, so a test signs out simply by resetting
    // it.
    std::optional<QString> token = QString::fromLatin1(FakeFileStore::kIdToken);
    // Declared last because it needs the running server's address and borrows the network client.
    storage::RestStorage store{{QUrl(files.server.origin()), FakeFileStore::kBucket}, network,
                               // A copy: QCoro moves from a returned lvalue.
                               [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional(token); }};

    // Uses one fixed file name, so a second call in a test replaces the first call's bytes.
    QString localFile(const QByteArray& bytes) {
        const QString path = dir.filePath("photo.jpg");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Gives the CloudError's code, or an empty string when the task succeeds.
    QString failure(QCoro::Task<> task) {
        try {
            runTask(std::move(task));
        } catch (const async::CloudError& e) {
            return e.code();
        }
        return {};
    }
    QString uploadFailure(const QString& objectPath) {
        // failure takes a task without a result, so this small coroutine awaits the upload and
        // drops its URL. It takes the two strings by value, which makes the task own what it
        // needs.
        return failure([](storage::Storage& s, QString l, QString p) -> QCoro::Task<> {
            co_await s.putFile(l, p);
        }(store, localFile("x"), objectPath));
    }
};

TEST_F(RestStorageTest, UploadPostsTheRawBytesUnderTheEncodedNameWithTheBearer) {
    const QString url = runTask(store.putFile(localFile("bytes"), "products/s 1/1_0.jpg"));
    ASSERT_EQ(files.server.requests().size(), 1);
    const auto& upload = files.server.requests()[0];
    EXPECT_EQ(upload.method, "POST");
    // The slashes and the space inside the name are percent-encoded, and the exact text is
    // compared so that a change of encoding shows.
    EXPECT_EQ(upload.target, "/v0/b/corvane.appspot.com/o?name=products%2Fs%201%2F1_0.jpg");
    EXPECT_EQ(upload.header("Authorization"), "Bearer id-token-1");
    // The source is called photo.jpg, yet the type is the general one: without a given type, none
    // is guessed from the name.
    EXPECT_EQ(upload.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(upload.body, "bytes");
    // download-1 is the first token the fake hands out; the client builds this URL from the
    // upload's answer.
    EXPECT_EQ(url, files.server.origin() + "/v0/b/corvane.appspot.com/o/products%2Fs%201%2F1_0.jpg?alt=media&token=download-1");
    EXPECT_EQ(store.objectPathOf(url), "products/s 1/1_0.jpg");
}

TEST_F(RestStorageTest, AGivenContentTypeIsTheUploadsType) {
    runTask(store.putFile(localFile("png bytes"), "products/s1/1_0.jpg", "image/png"));
    ASSERT_EQ(files.server.requests().size(), 1);
    EXPECT_EQ(files.server.requests()[0].header("Content-Type"), "image/png");
    EXPECT_EQ(files.server.requests()[0].body, "png bytes");
}

TEST_F(RestStorageTest, DeleteSendsTheBearerToTheObjectsAddress) {
    const QString url = runTask(store.putFile(localFile("bytes"), "user_profiles/uid-1.jpg"));
    runTask(store.deleteByUrl(url));
    const auto& removal = files.server.requests().last();
    EXPECT_EQ(removal.method, "DELETE");
    // The download URL's query is left off: a delete is allowed by the bearer, not by the download
    // token.
    EXPECT_EQ(removal.target, "/v0/b/corvane.appspot.com/o/user_profiles%2Fuid-1.jpg");
    EXPECT_EQ(removal.header("Authorization"), "Bearer id-token-1");
    EXPECT_TRUE(files.objects.empty());
}

TEST_F(RestStorageTest, SignedOutRequestsGoWithoutBearerAndAreRefused) {
    token.reset();
    EXPECT_EQ(uploadFailure("products/s1/a.jpg"), "unauthenticated");
    EXPECT_TRUE(files.server.requests().last().header("Authorization").isEmpty());
    // Put in by hand because the upload was refused. The fake looks the object up before it checks
    // the sign-in, so without this the delete would end as object-not-found.
    files.objects["products/s1/a.jpg"] = {"x", "t"};
    EXPECT_EQ(failure(store.deleteByPath("products/s1/a.jpg")), "unauthenticated");
}

TEST_F(RestStorageTest, StatusesAndTheNetworkBecomeCodes) {
    struct Case {
        int status;
        QByteArray body;
        const char* code;
    };
    // The last case is an upload that succeeds but whose metadata has no token, so no download URL
    // can be formed and the caller still gets a failure.
    const Case cases[] = {
        {403, R"({"error": {"code": 403}})", "unauthorized"},
        {404, R"({"error": {"code": 404}})", "object-not-found"},
        {500, "oops", "unknown"},
        {200, R"({"name": "products/s1/a.jpg"})", "no-download-url"},  // no download token
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Takes the place of the fake's own handler and refers to c, so it is set again on each
        // turn; after the loop the server is closed and no request reaches the last one.
        files.server.setHandler([&](const auto&) { return testing_support::HttpReply::json(c.status, c.body); });
        EXPECT_EQ(uploadFailure("products/s1/a.jpg"), c.code);
    }
    // From here nothing listens at the address, so the failure comes from the connection and not
    // from a status.
    files.server.close();
    EXPECT_EQ(uploadFailure("products/s1/a.jpg"), "unavailable");
    EXPECT_EQ(failure(store.deleteByPath("products/s1/a.jpg")), "unavailable");
}

TEST_F(RestStorageTest, UrlsOfTheBucketOnlyAreAccepted) {
    EXPECT_EQ(store.objectPathOf("gs://corvane.appspot.com/user_profiles/uid-1.jpg"), "user_profiles/uid-1.jpg");
    // In turn: another bucket in gs form, another bucket on the right server, an encoded path that
    // decodes to ../../a.jpg, and the right bucket at a different origin.
    for (QString url : {QString("gs://another.appspot.com/a.jpg"),
                        files.server.origin() + "/v0/b/another.appspot.com/o/a.jpg?alt=media",
                        files.server.origin() + "/v0/b/corvane.appspot.com/o/..%2F..%2Fa.jpg",
                        QString("http://127.0.0.1:1/v0/b/corvane.appspot.com/o/a.jpg")}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(failure(store.deleteByUrl(url)), "invalid-argument");
    }
    // The refusals happen before anything is sent, so the bearer token does not go out with them.
    EXPECT_TRUE(files.server.requests().isEmpty());
}

TEST(RestStorageOptions, PlainHttpOnlyToThisMachine) {
    http::NetworkClient network;
    const auth::IdTokenSource none = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    // The constructor itself checks the address, so a wrong one fails before any request. Plain
    // http would carry the bearer token unencrypted, which is accepted only for a local address.
    EXPECT_NO_THROW(storage::RestStorage({QUrl("https://firebasestorage.googleapis.com"), "b"}, network, none));
    EXPECT_NO_THROW(storage::RestStorage({QUrl("http://localhost:9199"), "b"}, network, none));
    EXPECT_THROW(storage::RestStorage({QUrl("http://firebasestorage.googleapis.com"), "b"}, network, none),
                 async::CloudError);
}

}  // namespace
