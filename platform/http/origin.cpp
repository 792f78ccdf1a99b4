/*
 * Decides which service addresses may be used: both checks rest on isLoopbackHost, which judges
 * the host's text alone, and a refused address ends in an async::CloudError "invalid-argument".
 */
#include "platform/http/origin.h"

#include "platform/async/cloud_error.h"

#include <QHostAddress>

namespace http {

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void requireSecureOrigin(const QUrl& base) {
    const bool secure = base.scheme() == QLatin1String("https") && !base.host().isEmpty();
    const bool localPlain = base.scheme() == QLatin1String("http") && isLoopbackHost(base.host());
    if (!base.isValid() || !(secure || localPlain))
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("a cloud service must be reached over HTTPS (plain HTTP only on this "
                                               "machine): ") +
                                    base.toString(QUrl::RemoveUserInfo));
}

QUrl emulatorOrigin(const QString& hostAndPort) {
    const QUrl origin(QStringLiteral("http://") + hostAndPort.trimmed(), QUrl::StrictMode);
    if (!origin.isValid() || !isLoopbackHost(origin.host()) || origin.port() <= 0 || !origin.path().isEmpty())
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("an emulator must be on this machine, as host:port: ") + hostAndPort);
    return origin;
}

}  // namespace http
