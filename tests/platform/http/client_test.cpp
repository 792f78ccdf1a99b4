/*
 * Runs the HTTP client against real sockets on the loopback address and checks what comes back:
 * status, headers, raw bytes and text decoded by charset. A test sets the canned answer first and
 * then starts the request, because the tiny server replies from inside the Qt event loop while the
 * client is working. An HTTP error status comes back as a normal response, while a time-out or a
 * refused connection surfaces as a CloudError with a code. The time-out test drives a fake clock,
 * so its ten seconds take no real time.
 */
#include "platform/async/cloud_error.h"
#include "platform/async/fake_clock.h"
#include "platform/http/client.h"
#include "support/run_task.h"

#include <QTcpServer>
#include <QTest>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace http;
using testing_support::runTask;

namespace {

// A one-route HTTP server inside the test: it records the request it got and sends back the
// canned answer, or nothing at all when the answer is empty (to let the client time out).
class TinyServer {
public:
    QByteArray answer;
    QByteArray request;

    TinyServer() {
        // No port is given, so the system picks a free one, which url() reads back from the
        // server.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                request += socket->readAll();
                // A request can arrive in several pieces, so the reply waits until the blank line
                // that ends the headers is in the collected bytes.
                if (!request.contains("\r\n\r\n") || answer.isEmpty()) return;
                socket->write(answer);
                // Closing this way still sends the bytes queued by write() first.
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    bool requestComplete() const { return request.contains("\r\n\r\n"); }

private:
    QTcpServer m_server;
};

QByteArray answerOf(const QByteArray& statusLine, const QByteArray& contentType, const QByteArray& body) {
    // The length counts bytes, not characters: é in UTF-8 adds two.
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(HttpClient, SendsHeadersAndDecodesTheDeclaredCharset) {
    TinyServer server;
    // "Café à Fès" in ISO-8859-1: read as UTF-8 it would come out garbled.
    server.answer = answerOf("200 OK", "text/plain; charset=ISO-8859-1", "Caf\xe9 \xe0 F\xe8s");
    NetworkClient client;

    Response r = runTask(client.get(server.url("/search?format=json&limit=1&q=Rabat"),
                                    {{"User-Agent", "CorvaneDesktop/1.0"}, {"Authorization", "Bearer t"}}));

    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QString::fromUtf8("Café à Fès"));
    EXPECT_EQ(r.bytes, QByteArray("Caf\xe9 \xe0 F\xe8s"));
    EXPECT_EQ(r.header("content-type"), "text/plain; charset=ISO-8859-1");
    EXPECT_TRUE(server.request.startsWith("GET /search?format=json&limit=1&q=Rabat HTTP/1.1\r\n"));
    EXPECT_TRUE(server.request.contains("\r\nUser-Agent: CorvaneDesktop/1.0\r\n"));
    EXPECT_TRUE(server.request.contains("\r\nAuthorization: Bearer t\r\n"));
}

TEST(HttpClient, ErrorStatusIsAnAnswerNotAFailure) {
    TinyServer server;
    server.answer = answerOf("404 Not Found", "application/json; charset=utf-8", R"({"error":"é"})");
    NetworkClient client;

    Response r = runTask(client.get(server.url("/v1/users/u1")));

    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, QString::fromUtf8(R"({"error":"é"})"));
}

TEST(HttpClient, SilentServerTimesOutOnTheApplicationClock) {
    async::FakeClock clock;
    // Declared after the clock it refers to, so it is destroyed first.
    async::ScopedClock scoped(clock);
    TinyServer server;  // never answers
    NetworkClient client;

    auto task = client.get(server.url("/slow"), {}, std::chrono::seconds(10));
    // The network runs in real time, so the request must have reached the server before fake time
    // moves; 5000 is a real limit in milliseconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestComplete(); }, 5000));

    // 9,999 ms is one short of the 10 s limit; the single millisecond added below reaches it
    // exactly.
    clock.advance(std::chrono::milliseconds(9'999));
    testing_support::drainEvents();
    EXPECT_FALSE(task.isReady());
    clock.advance(std::chrono::milliseconds(1));
    try {
        runTask(std::move(task));
        FAIL() << "no time-out";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "deadline-exceeded");
    }
}

TEST(HttpClient, RefusedConnectionIsUnavailable) {
    quint16 closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        // The system handed out a free port, and closing the probe at the end of this block leaves
        // it no longer listening there.
        closedPort = probe.serverPort();
    }
    NetworkClient client;
    try {
        runTask(client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort))));
        FAIL() << "no error";
    } catch (const async::CloudError& e) {
        EXPECT_EQ(e.code(), "unavailable");
    }
}

TEST(HttpDecodeBody, CharsetCases) {
    const QByteArray utf8 = "Fès";
    // The hex escape stops at s, which is no hex digit, giving the three bytes F, 0xE8 and s.
    const QByteArray latin1 = "F\xe8s";
    struct Case {
        QByteArray bytes, contentType;
    } cases[] = {
        {utf8, "application/json"},                       // none declared: UTF-8
        {utf8, "application/json; charset=UTF-8"},
        {utf8, "text/plain;charset=\"utf-8\""},           // quoted, no space
        {latin1, "text/plain; CHARSET=iso-8859-1"},       // case-insensitive parameter name
        {utf8, "text/plain; charset=x-unknown-charset"},  // unknown: UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeBody(c.bytes, c.contentType), QString::fromUtf8("Fès")) << c.contentType.constData();
}

}  // namespace
