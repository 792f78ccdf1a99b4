#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace storage {

// The file store of the default bucket: objects named by slash-separated paths
// ("products/<salon>/<ms>_0.jpg"), each reachable by a download URL. Failures are
// async::CloudError: "invalid-argument" for a path or URL the store refuses, "object-not-found"
// when deleting an object that does not exist, "unavailable" when the store cannot be written.
class Storage {
public:
    virtual ~Storage() = default;

    // Stores the bytes, unchanged, under objectPath (replacing any object of that path) and
    // returns the object's download URL. The object is served with contentType ("image/png");
    // without one it is untyped bytes.
    virtual QCoro::Task<QString> putBytes(QByteArray bytes, QString objectPath, QString contentType = {}) = 0;
    // The same with the bytes of a local file, read whole on the calling thread: for files this
    // program made itself. A file the owner picked is read and checked off the UI thread first.
    QCoro::Task<QString> putFile(QString localPath, QString objectPath, QString contentType = {});
    // Deletes the object a download URL of this store names.
    virtual QCoro::Task<> deleteByUrl(QString url) = 0;
    virtual QCoro::Task<> deleteByPath(QString objectPath) = 0;
    // The object path a download URL of this store names; "invalid-argument" for an address of
    // anything else.
    virtual QString objectPathOf(const QString& url) const = 0;

    // The default app's file store unless a test installed another.
    static Storage& instance();
    static void setInstance(Storage* storage);  // nullptr restores the default
};

}  // namespace storage
