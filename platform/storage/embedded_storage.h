#pragma once

#include "platform/storage/storage.h"

#include <QDir>

namespace storage {

// The file store of the embedded backend: each object is a file under <data folder>/storage,
// and its download URL is that file's file: URL. Only such URLs belong to this store. Objects
// and their folders are for the owner alone, and no symbolic link leads a write or a delete
// out of the store.
class EmbeddedStorage final : public Storage {
public:
    explicit EmbeddedStorage(const QString& dataFolder);

    QCoro::Task<QString> putBytes(QByteArray bytes, QString objectPath, QString contentType = {}) override;
    QCoro::Task<> deleteByUrl(QString url) override;
    QCoro::Task<> deleteByPath(QString objectPath) override;

    // The object path a download URL names; "invalid-argument" for a URL of anything else.
    QString objectPathOf(const QString& url) const override;
    QString urlOf(const QString& objectPath) const;
    QString root() const { return m_root.path(); }

private:
    QString fileOf(const QString& objectPath) const;
    // Fails with "invalid-argument" when the file, resolved through symbolic links, is not in
    // the resolved store.
    void checkConfined(const QString& file, const QString& objectPath) const;
    QDir m_root;
};

}  // namespace storage
