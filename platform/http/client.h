#pragma once

#include "platform/http/response.h"

#include <QNetworkAccessManager>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

namespace http {

enum class Method { Get, Post, Delete };

// HTTP requests. A received answer is returned whatever its status. Failures are
// async::CloudError: "deadline-exceeded" when no answer came within the time-out (measured by
// async::Clock), "unavailable" when the network failed (refused, unknown host, TLS...).
class Client {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{10'000};

    virtual ~Client() = default;
    virtual QCoro::Task<Response> get(QUrl url, Headers headers = {},
                                      std::chrono::milliseconds timeout = defaultTimeout) = 0;
    // Any method with a body (empty for GET and DELETE). A client that only reads answers
    // anything but GET with "unimplemented".
    virtual QCoro::Task<Response> send(Method method, QUrl url, Headers headers = {}, QByteArray body = {},
                                       std::chrono::milliseconds timeout = defaultTimeout);

    // The network client unless a test installed another.
    static Client& instance();
    static void setInstance(Client* client);  // nullptr restores the network client
};

// The client over QNetworkAccessManager.
class NetworkClient final : public Client {
public:
    QCoro::Task<Response> get(QUrl url, Headers headers = {},
                              std::chrono::milliseconds timeout = defaultTimeout) override;
    QCoro::Task<Response> send(Method method, QUrl url, Headers headers = {}, QByteArray body = {},
                               std::chrono::milliseconds timeout = defaultTimeout) override;

private:
    QNetworkAccessManager m_manager;
};

}  // namespace http
