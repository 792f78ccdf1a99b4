#include "platform/storage/storage.h"

#include "platform/async/cloud_error.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/http/client.h"
#include "platform/http/origin.h"
#include "platform/storage/embedded_storage.h"
#include "platform/storage/rest_storage.h"

#include <QFile>
#include <memory>

namespace storage {

namespace {
Storage* installed = nullptr;

std::unique_ptr<Storage> makeDefaultStorage(const cloudapp::CloudOptions& options) {
    if (options.backend != cloudapp::Backend::Cloud) return std::make_unique<EmbeddedStorage>(options.dataDir);
    RestStorageOptions rest;
    rest.base = options.storageEmulatorHost.isEmpty() ? QUrl(options.storageHost)
                                                      : http::emulatorOrigin(options.storageEmulatorHost);
    rest.bucket = options.storageBucket;
    return std::make_unique<RestStorage>(rest, http::Client::instance(), auth::currentIdToken);
}
}  // namespace

Storage& Storage::instance() {
    if (installed) return *installed;
    // Created at first use as the default app's options choose; CloudApp::instance() fails with
    // "no-app" before start-up has created it. The store lives as long as the process, so the
    // reference handed out never dangles.
    static std::unique_ptr<Storage> defaultStore;
    if (!defaultStore) defaultStore = makeDefaultStorage(cloudapp::CloudApp::instance().options());
    return *defaultStore;
}

void Storage::setInstance(Storage* storage) { installed = storage; }

QCoro::Task<QString> Storage::putFile(QString localPath, QString objectPath, QString contentType) {
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly))
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("cannot read %1: %2").arg(localPath, source.errorString()));
    QCoro::Task<QString> putting = putBytes(source.readAll(), objectPath, contentType);
    co_return co_await std::move(putting);
}

}  // namespace storage
