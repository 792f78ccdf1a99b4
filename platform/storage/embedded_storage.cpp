#include "platform/storage/embedded_storage.h"

#include "platform/async/cloud_error.h"
#include "platform/cloudapp/private_files.h"
#include "platform/storage/object_path.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace storage {

namespace {

const QString kInvalid = QStringLiteral("invalid-argument");

bool inside(const QString& resolved, const QString& resolvedRoot) {
    return resolved == resolvedRoot || resolved.startsWith(resolvedRoot + QLatin1Char('/'));
}

}  // namespace

EmbeddedStorage::EmbeddedStorage(const QString& dataFolder)
    : m_root(QDir::cleanPath(QDir(dataFolder).absoluteFilePath(QStringLiteral("storage")))) {}

QString EmbeddedStorage::fileOf(const QString& objectPath) const {
    checkObjectPath(objectPath);
    return m_root.path() + QLatin1Char('/') + objectPath;
}

void EmbeddedStorage::checkConfined(const QString& file, const QString& objectPath) const {
    // The nearest part of the path that exists, resolved through every symbolic link, must lie
    // in the resolved store: a link inside the store leads nowhere outside it.
    QString existing = file;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() && existing != m_root.path())
        existing = QFileInfo(existing).path();
    const QString resolvedRoot = QFileInfo(m_root.path()).canonicalFilePath();
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolvedRoot.isEmpty() && existing == m_root.path()) return;  // no store yet: nothing to follow
    if (resolved.isEmpty() || !inside(resolved, resolvedRoot))
        throw async::CloudError(kInvalid, QStringLiteral("invalid object path \"%1\": it leads out of the store").arg(objectPath));
}

QString EmbeddedStorage::urlOf(const QString& objectPath) const {
    return QUrl::fromLocalFile(fileOf(objectPath)).toString(QUrl::FullyEncoded);
}

QString EmbeddedStorage::objectPathOf(const QString& url) const {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.scheme() != QLatin1String("file") || !u.host().isEmpty() || u.hasQuery() ||
        u.hasFragment())
        throw async::CloudError(kInvalid, QStringLiteral("not a download URL of this store: ") + url);
    // No cleaning of the path first: a URL that climbs out with ".." must be refused, not
    // resolved to wherever it points.
    const QString path = u.path(QUrl::FullyDecoded);
    const QString prefix = m_root.path() + QLatin1Char('/');
    if (!path.startsWith(prefix))
        throw async::CloudError(kInvalid, QStringLiteral("not a download URL of this store: ") + url);
    const QString objectPath = path.mid(prefix.size());
    checkObjectPath(objectPath);
    return objectPath;
}

// Files on disk carry no type of their own: the content type has nowhere to go.
QCoro::Task<QString> EmbeddedStorage::putBytes(QByteArray bytes, QString objectPath, QString) {
    const QString target = fileOf(objectPath);
    checkConfined(target, objectPath);
    cloudapp::usePrivateFolder(QFileInfo(target).path());
    // Written beside the target and renamed into place, so that a reader never sees half an
    // image and a failed upload leaves the previous object intact. For the owner alone.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(cloudapp::kOwnerOnlyFile) || out.write(bytes) < 0 ||
        !out.commit())
        throw async::CloudError(QStringLiteral("unavailable"),
                                QStringLiteral("cannot store %1: %2").arg(objectPath, out.errorString()));
    co_return urlOf(objectPath);
}

QCoro::Task<> EmbeddedStorage::deleteByUrl(QString url) {
    auto deleteByPathTask = deleteByPath(objectPathOf(url));
    co_await std::move(deleteByPathTask);
}

QCoro::Task<> EmbeddedStorage::deleteByPath(QString objectPath) {
    const QFileInfo file(fileOf(objectPath));
    checkConfined(file.filePath(), objectPath);
    if (!file.isFile())
        throw async::CloudError(QStringLiteral("object-not-found"), QStringLiteral("no object at ") + objectPath);
    if (!QFile::remove(file.filePath()))
        throw async::CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot delete ") + objectPath);
    co_return;
}

}  // namespace storage
