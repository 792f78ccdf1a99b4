#pragma once

#include <QString>
#include <QUrl>

namespace http {

// True for a host name or address of this machine's loopback ("localhost", 127.0.0.0/8, ::1).
bool isLoopbackHost(const QString& host);

// Checks the base URL of a service that will receive passwords or tokens: HTTPS, or plain HTTP
// only to a loopback host (an emulator on this machine). Throws async::CloudError
// "invalid-argument" otherwise, so that no secret is ever sent unencrypted over a network.
void requireSecureOrigin(const QUrl& base);

// "http://" + hostAndPort after checking that it names a loopback host: an emulator's address
// from the settings ("127.0.0.1:9099").
QUrl emulatorOrigin(const QString& hostAndPort);

}  // namespace http
