#include "platform/http/client.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace http {

namespace {
Client* installed = nullptr;
NetworkClient* network = nullptr;

// The network client goes with the application object, while Qt can still stop its network
// thread cleanly; left to static destruction it would outlive the application and strand the
// connections of an aborted request.
void dropNetworkClient() {
    delete network;
    network = nullptr;
}
}  // namespace

Client& Client::instance() {
    if (installed) return *installed;
    if (!network) {
        network = new NetworkClient;
        qAddPostRoutine(dropNetworkClient);
    }
    return *network;
}

void Client::setInstance(Client* client) { installed = client; }

QCoro::Task<Response> Client::send(Method method, QUrl url, Headers headers, QByteArray /*body*/,
                                   std::chrono::milliseconds timeout) {
    if (method != Method::Get)
        throw async::CloudError(QStringLiteral("unimplemented"), QStringLiteral("this client only reads"));
    QCoro::Task<Response> getting = get(std::move(url), std::move(headers), timeout);
    Response response = co_await std::move(getting);
    co_return response;
}

QCoro::Task<Response> NetworkClient::get(QUrl url, Headers headers, std::chrono::milliseconds timeout) {
    QCoro::Task<Response> sending = send(Method::Get, std::move(url), std::move(headers), QByteArray(), timeout);
    Response response = co_await std::move(sending);
    co_return response;
}

QCoro::Task<Response> NetworkClient::send(Method method, QUrl url, Headers headers, QByteArray body,
                                          std::chrono::milliseconds timeout) {
    QNetworkRequest request(url);
    // Qt would repeat every header, credentials included, to wherever a redirect points: follow
    // redirects only within the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);

    QNetworkReply* sent = nullptr;
    switch (method) {
    case Method::Get: sent = m_manager.get(request); break;
    case Method::Post: sent = m_manager.post(request, body); break;
    case Method::Delete: sent = m_manager.deleteResource(request); break;
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(sent, [](QNetworkReply* r) { r->deleteLater(); });
    // The time-out comes from the application's clock, so tests run it without waiting; the
    // timer dies with the reply when the answer came first.
    auto timedOut = std::make_shared<bool>(false);
    QNetworkReply* raw = reply.get();
    async::Clock::instance().singleShot(timeout, raw, [raw, timedOut] {
        if (raw->isFinished()) return;
        *timedOut = true;
        raw->abort();
    });

    auto getTask = reply.get();
    co_await std::move(getTask);

    if (*timedOut)
        throw async::CloudError(QStringLiteral("deadline-exceeded"),
                                QStringLiteral("no answer from %1 within %2 ms")
                                    .arg(url.host())
                                    .arg(timeout.count()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw async::CloudError(QStringLiteral("unavailable"), reply->errorString());

    Response response;
    response.status = status.toInt();
    response.headers = reply->rawHeaderPairs();
    response.bytes = reply->readAll();
    response.body = decodeBody(response.bytes, reply->rawHeader("Content-Type"));
    co_return response;
}

}  // namespace http
