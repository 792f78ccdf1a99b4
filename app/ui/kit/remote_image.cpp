#include "app/ui/kit/remote_image.h"

#include "app/core/services/picked_image.h"
#include "platform/storage/storage.h"

#include <QCache>
#include <QCoreApplication>
#include <QFuture>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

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

void deliver(const QString& address, const QImage& image) {
    if (!image.isNull()) cache().insert(address, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    const QList<Waiter> waiters = pending().take(address);
    for (const Waiter& w : waiters)
        if (w.context) w.done(image);
}

// Whether the address names an object of this program's file store. No store (a test without
// one) owns nothing.
bool ofOurStore(const QString& address) {
    try {
        storage::Storage::instance().objectPathOf(address);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A file of the store, decoded off the UI thread: read as a picked file is (a regular file of a
// picture's size at most), since whatever lies in the folder is read by a name from a document.
QFuture<QImage> readStoreFile(const QString& path) {
    return QtConcurrent::run([path] {
        const std::variant<QByteArray, PickedImage::Refusal> bytes = PickedImage::readFile(path, PickedImage::kMaxBytes);
        const QByteArray* read = std::get_if<QByteArray>(&bytes);
        return read ? QImage::fromData(*read) : QImage();
    });
}

}  // namespace

void loadRemoteImage(const QString& address, QObject* context, std::function<void(const QImage&)> done) {
    if (const QImage* cached = cache().object(address)) {
        done(*cached);
        return;
    }
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    const bool ours = ofOurStore(address);
    const bool fetched = url.isValid() && (scheme == QLatin1String("https") || (ours && scheme == QLatin1String("http")));
    const bool stored = url.isValid() && ours && url.isLocalFile();
    if (!fetched && !stored) {
        done(QImage());
        return;
    }
    auto& waiting = pending()[address];
    waiting.append({context, std::move(done)});
    if (waiting.size() > 1) return;  // already on its way

    if (stored) {
        readStoreFile(url.toLocalFile()).then(qApp, [address](const QImage& image) { deliver(address, image); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, address] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
        deliver(address, image);
    });
}
