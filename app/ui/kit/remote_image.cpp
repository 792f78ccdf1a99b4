#include "app/ui/kit/remote_image.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace {

constexpr int kCacheKilobytes = 32 * 1024;
constexpr int kTransferTimeoutMs = 15000;

struct Waiter {
    QPointer<QObject> context;
    std::function<void(const QImage&)> done;
};

QCache<QString, QImage>& cache() {
    static QCache<QString, QImage> images(kCacheKilobytes);
    return images;
}

QHash<QString, QList<Waiter>>& pending() {
    static QHash<QString, QList<Waiter>> waiting;
    return waiting;
}

QNetworkAccessManager& network() {
    static auto* manager = new QNetworkAccessManager(qApp);
    return *manager;
}

void remember(const QString& address, const QImage& image) {
    if (!image.isNull()) cache().insert(address, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
}

}  // namespace

void loadRemoteImage(const QString& address, QObject* context, std::function<void(const QImage&)> done) {
    if (const QImage* cached = cache().object(address)) {
        done(*cached);
        return;
    }
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : address;
        const QImage image(path);
        remember(address, image);
        done(image);
        return;
    }
    auto& waiting = pending()[address];
    waiting.append({context, std::move(done)});
    if (waiting.size() > 1) return;  // already downloading

    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, address] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
        remember(address, image);
        const QList<Waiter> waiters = pending().take(address);
        for (const Waiter& w : waiters)
            if (w.context) w.done(image);
    });
}
