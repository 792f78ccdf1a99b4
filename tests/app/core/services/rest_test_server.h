/*
 * Gives tests of an HTTP client a real peer to talk to. A test sets the reply with answer(),
 * points the client at origin() and afterwards looks at requests(). All the work happens in socket
 * signals, so Qt's event loop must run while the client waits. A request is recorded before the
 * reply is chosen, so even an unanswered one can be inspected, and the same reply serves until it
 * is replaced.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

namespace testing_support {

// A small HTTP server on the loopback address: it records each request and answers with the
// configured response, or never answers when there is none (for time-outs).
class RestTestServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        QByteArray location;  // for a redirect
    };
    struct Request {
        QByteArray requestLine;
        QByteArray authorization;
    };

    RestTestServer() {
        // Port 0 lets the system pick a free port, which origin() then reads back from the server.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // One buffer per connection, kept alive by the lambda that holds it, so a head
                // arriving in several pieces adds up.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    // The blank line ends the head. Nothing waits for a body, and none is
                    // recorded.
                    if (!buffer->contains("\r\n\r\n")) return;
                    serve(socket, *buffer);
                    buffer->clear();
                });
            }
        });
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void answer(std::optional<Answer> a) { m_answer = std::move(a); }
    const QList<Request>& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket, const QByteArray& head) {
        Request r;
        const QList<QByteArray> lines = head.split('\n');
        r.requestLine = lines.value(0).trimmed();
        for (const QByteArray& line : lines) {
            // The header's name is matched in any case, while its value keeps its own.
            if (line.toLower().startsWith("authorization:"))
                r.authorization = line.mid(line.indexOf(':') + 1).trimmed();
        }
        m_requests.append(r);
        if (!m_answer) return;  // silence: the client's time-out must end the wait
        QByteArray out = "HTTP/1.1 " + QByteArray::number(m_answer->status) + " X\r\n";
        out += "Content-Type: " + m_answer->contentType + "\r\n";
        if (!m_answer->location.isEmpty()) out += "Location: " + m_answer->location + "\r\n";
        out += "Content-Length: " + QByteArray::number(m_answer->body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + m_answer->body;
        socket->write(out);
        // Qt sends what is still waiting to be written before it closes, so the reply goes out
        // whole.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::optional<Answer> m_answer;
    QList<Request> m_requests;
};

}  // namespace testing_support
