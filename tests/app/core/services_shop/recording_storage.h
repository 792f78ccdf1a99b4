#pragma once

#include "app/core/services_shop/recording_database.h"
#include "platform/storage/embedded_storage.h"

#include <QFile>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// The embedded file store, recording each deletion with the number of commits stored by then.
class RecordingStorage final : public storage::Storage {
public:
    RecordingStorage(const QString& folder, const RecordingBackend& db) : m_store(folder), m_db(db) {}

    struct Deletion {
        QString path;
        size_t commitsBefore;
    };
    std::vector<Deletion> deletions;
    // Runs once while the next upload is under way, as another writer would meanwhile.
    std::function<void()> duringUpload;

    QCoro::Task<QString> putBytes(QByteArray bytes, QString objectPath, QString contentType = {}) override {
        if (auto writer = std::exchange(duringUpload, nullptr)) writer();
        return m_store.putBytes(bytes, objectPath, contentType);
    }
    QCoro::Task<> deleteByUrl(QString url) override { return deleteByPath(objectPathOf(url)); }
    QCoro::Task<> deleteByPath(QString objectPath) override {
        deletions.push_back({objectPath, m_db.commits.size()});
        return m_store.deleteByPath(objectPath);
    }
    QString objectPathOf(const QString& url) const override { return m_store.objectPathOf(url); }
    bool has(const QString& objectPath) const { return QFile::exists(m_store.root() + "/" + objectPath); }

private:
    storage::EmbeddedStorage m_store;
    const RecordingBackend& m_db;
};

}  // namespace testing_support
