#include "app/ui/kit/member_avatar.h"
#include "app/ui/kit/remote_image.h"
#include "platform/http/client.h"
#include "platform/storage/embedded_storage.h"
#include "platform/storage/rest_storage.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testing_support::runTask;

namespace {

QByteArray pngBytes(const QColor& colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Serves one PNG over HTTP on the loopback and counts the requests it answered.
class ImageServer {
public:
    ImageServer() : m_png(pngBytes(Qt::blue)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                ++m_requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(m_png.size()) + "\r\n\r\n" + m_png);
                socket->disconnectFromHost();
            });
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_png;
    int m_requests = 0;
};

// A file store on the loopback, as the store's emulator is in development, installed as this
// program's own: its download addresses are fetched over plain HTTP.
class LoopbackStore {
public:
    explicit LoopbackStore(quint16 port)
        : m_store(storage::RestStorageOptions{QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), "bucket"},
                  http::Client::instance(), [] { return noToken(); }) {
        storage::Storage::setInstance(&m_store);
    }
    ~LoopbackStore() { storage::Storage::setInstance(nullptr); }
    QString url(const QString& objectPath) const {
        return m_store.objectUrl(objectPath).toString(QUrl::FullyEncoded) + QStringLiteral("?alt=media&token=t");
    }

private:
    static QCoro::Task<std::optional<QString>> noToken() { co_return std::nullopt; }
    storage::RestStorage m_store;
};

// Lets a reader blocked on a FIFO go after a few seconds, and tells whether it had to: an
// address that opens a FIFO fails the test instead of hanging it.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QString fifo) : m_fifo(QFile::encodeName(fifo)) {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished; })) return;
            m_released = true;
            const int writer = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        });
    }
    ~FifoWatchdog() { finish(); }
    // Stops the watch; true when the FIFO had to be let go.
    bool finish() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable()) m_thread.join();
        return m_released;
    }

private:
    QByteArray m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};

// The embedded store in a folder, installed as the program's own while it lives.
struct InstalledStore {
    explicit InstalledStore(const QString& folder) : files(folder) { storage::Storage::setInstance(&files); }
    ~InstalledStore() { storage::Storage::setInstance(nullptr); }
    storage::EmbeddedStorage files;
};

QString makeFifo(const QString& path) {
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

TEST(RemoteImageTest, DownloadsOnceForSeveralWaitersAndThenServesFromTheCache) {
    ImageServer server;
    LoopbackStore store(server.port());
    const QString url = store.url(QStringLiteral("user_profiles/member.png"));
    QObject context;
    QList<QImage> received;
    loadRemoteImage(url, &context, [&](const QImage& image) { received << image; });
    loadRemoteImage(url, &context, [&](const QImage& image) { received << image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(received[0].pixelColor(3, 3), QColor(Qt::blue));

    loadRemoteImage(url, &context, [&](const QImage& image) { received << image; });
    EXPECT_EQ(received.size(), 3);  // at once, from the cache
    EXPECT_EQ(server.requests(), 1);
}

TEST(RemoteImageTest, FailureGivesANullImageAndAGoneContextGetsNothing) {
    // Port 9 (discard) on the loopback refuses the connection at once.
    LoopbackStore store(9);
    const QString refused = store.url(QStringLiteral("products/s1/photo.jpg"));
    QObject context;
    std::optional<QImage> result;
    bool lateCall = false;
    {
        QObject gone;
        loadRemoteImage(refused, &gone, [&](const QImage&) { lateCall = true; });
    }
    loadRemoteImage(refused, &context, [&](const QImage& image) { result = image; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
    EXPECT_TRUE(result->isNull());
    EXPECT_FALSE(lateCall);
}

TEST(RemoteImageTest, AvatarShowsADownloadedPhoto) {
    ImageServer server;
    LoopbackStore store(server.port());
    MemberAvatar avatar(QStringLiteral("Nadia"), store.url(QStringLiteral("user_profiles/nadia.png")), 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return avatar.hasPhoto(); }, 5000));
    EXPECT_EQ(avatar.shownInitials(), QString());
}

// Addresses come from documents that clients and other programs write: only https and this
// program's own store are fetched, and anything else is answered at once as a broken image,
// without a look at the file system or the network.
TEST(RemoteImageTest, AddressesOutsideHttpsAndTheStoreAreNeverOpened) {
    ImageServer server;
    QTemporaryDir dir;
    InstalledStore store(dir.filePath("data"));
    const QString fifo = makeFifo(dir.filePath("chat.png"));
    const QString picture = dir.filePath("photo.png");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(Qt::red));
    file.close();

    const QString addresses[] = {
        fifo,
        QUrl::fromLocalFile(fifo).toString(),
        picture,
        QUrl::fromLocalFile(picture).toString(),
        QStringLiteral("http://127.0.0.1:%1/photo.png").arg(server.port()),
        QStringLiteral("ftp://127.0.0.1/photo.png"),
        QStringLiteral(":/lang/fr.json"),
        QStringLiteral("gs://bucket/products/s1/1_0.jpg"),
    };
    for (const QString& address : addresses) {
        FifoWatchdog watchdog(fifo);
        QObject context;
        std::optional<QImage> result;
        loadRemoteImage(address, &context, [&](const QImage& image) { result = image; });
        EXPECT_FALSE(watchdog.finish()) << "opened a FIFO: " << address.toStdString();
        ASSERT_TRUE(result.has_value()) << "answered at once: " << address.toStdString();
        EXPECT_TRUE(result->isNull()) << address.toStdString();
    }
    testing_support::drainEvents();
    EXPECT_EQ(server.requests(), 0) << "no request for an http address";
}

// The embedded store's files are read off the UI thread, as regular files only: even a FIFO put
// in the store's folder cannot block the program.
TEST(RemoteImageTest, TheStoresOwnFilesAreReadOffTheUiThreadAndOnlyRegularOnes) {
    QTemporaryDir dir;
    InstalledStore store(dir.filePath("data"));
    storage::EmbeddedStorage& files = store.files;
    const QString stored = runTask(files.putBytes(pngBytes(Qt::red), QStringLiteral("salon_images/s1/1.jpg")));
    runTask(files.putBytes("x", QStringLiteral("salon_images/s1/2.jpg")));  // makes the folder
    const QString fifo = makeFifo(files.root() + QStringLiteral("/salon_images/s1/pipe.jpg"));

    const struct {
        QString address;
        bool loads;
    } cases[] = {{stored, true}, {files.urlOf(QStringLiteral("salon_images/s1/pipe.jpg")), false},
                 {files.urlOf(QStringLiteral("salon_images/s1/gone.jpg")), false}};
    for (const auto& c : cases) {
        FifoWatchdog watchdog(fifo);
        QObject context;
        std::optional<QImage> result;
        loadRemoteImage(c.address, &context, [&](const QImage& image) { result = image; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000)) << c.address.toStdString();
        EXPECT_FALSE(watchdog.finish()) << "blocked on a FIFO: " << c.address.toStdString();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(!result->isNull(), c.loads) << c.address.toStdString();
    }
}

}  // namespace
