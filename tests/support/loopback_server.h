/*
 * Works on the Qt event loop: a connection's bytes gather in its buffer until parse() finds a
 * whole request, which is recorded, given to the handler and answered, after which the connection
 * is closed. Nothing is served unless that loop runs, so a test has to keep it turning while it
 * waits. The handler is looked up when a request arrives, so a test can change it between
 * requests, but each connection serves just one.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests of the REST clients: every request is recorded
// and answered by the test's handler, or held without an answer to let a time-out run out.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace testing_support {

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent, still percent-encoded
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first match wins, whatever its case; a header that is absent and one that is empty both
    // give an empty result.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        return {};
    }
    QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    QUrl url() const { return QUrl(QString::fromLatin1(target)); }
};

struct HttpReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=UTF-8";

    static HttpReply json(int status, const QByteArray& body) { return {status, body, "application/json; charset=UTF-8"}; }
};

class LoopbackServer {
public:
    // none: the request is held open and never answered.
    using Handler = std::function<std::optional<HttpReply>(const HttpRequest&)>;

    LoopbackServer() {
        // Port 0 lets the system choose a free one, which origin() and hostAndPort() then report.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) serve(socket);
        });
    }

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Stops listening: later connections are refused.
    void close() { m_server.close(); }
    // Ask before close(): a server that no longer listens reports port 0.
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    const QList<HttpRequest>& requests() const { return m_requests; }

private:
    struct Connection {
        QByteArray buffer;
        bool answered = false;
    };

    void serve(QTcpSocket* socket) {
        auto connection = std::make_shared<Connection>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the context object, so the slot and its hold on the connection go when the
        // socket does.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection] {
            connection->buffer += socket->readAll();
            if (connection->answered) return;
            std::optional<HttpRequest> request = parse(connection->buffer);
            if (!request) return;
            // Set even if the handler withholds its reply, so that bytes arriving later do not
            // record or answer the request again.
            connection->answered = true;
            m_requests.append(*request);
            const std::optional<HttpReply> reply = m_handler ? m_handler(*request) : HttpReply{404, {}};
            if (!reply) return;
            socket->write("HTTP/1.1 " + QByteArray::number(reply->status) + " X\r\nContent-Type: " +
                          reply->contentType + "\r\nContent-Length: " + QByteArray::number(reply->body.size()) +
                          "\r\nConnection: close\r\n\r\n" + reply->body);
            // Closes only after the bytes just written have been sent.
            socket->disconnectFromHost();
        });
    }

    // The request once it has fully arrived (headers and Content-Length bytes of body).
    static std::optional<HttpRequest> parse(const QByteArray& buffer) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return std::nullopt;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> start = lines.first().trimmed().split(' ');
        if (start.size() < 2) return std::nullopt;
        HttpRequest request{start[0], start[1], {}, {}};
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Cut at the first colon, so "Host: localhost:8080" keeps its port in the value.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            if (request.headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = request.headers.last().second.toLongLong();
        }
        // The 4 is the length of the separator: with end at 80 and a length of 10, the request is
        // whole from 94 bytes on.
        if (buffer.size() < end + 4 + length) return std::nullopt;
        request.body = buffer.mid(end + 4, length);
        return request;
    }

    QTcpServer m_server;
    Handler m_handler;
    QList<HttpRequest> m_requests;
};

}  // namespace testing_support
