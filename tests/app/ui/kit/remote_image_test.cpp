#include "app/ui/kit/member_avatar.h"
#include "app/ui/kit/remote_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Serves one PNG over HTTP on the loopback and counts the requests it answered.
class ImageServer {
public:
    ImageServer() {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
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
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QByteArray m_png;
    int m_requests = 0;
};

TEST(RemoteImageTest, DownloadsOnceForSeveralWaitersAndThenServesFromTheCache) {
    ImageServer server;
    const QString url = server.url(QStringLiteral("member.png"));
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
    const QString refused = QStringLiteral("http://127.0.0.1:9/photo.jpg");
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
    MemberAvatar avatar(QStringLiteral("Nadia"), server.url(QStringLiteral("nadia.png")), 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return avatar.hasPhoto(); }, 5000));
    EXPECT_EQ(avatar.shownInitials(), QString());
}

}  // namespace
