#include "platform/firestore/level_store.h"

#include "platform/firestore/document_codec.h"

#include <QDir>
#include <leveldb/db.h>
#include <leveldb/write_batch.h>

namespace firestore {

namespace {

// Keys are "d/" and the document's path, so that other kinds of records can join later.
constexpr std::string_view kDocumentPrefix = "d/";

std::string keyOf(const QString& path) { return std::string(kDocumentPrefix) + path.toStdString(); }

CloudError storeError(const leveldb::Status& status, const QString& folder) {
    const QString detail = QString::fromStdString(status.ToString());
    if (status.IsCorruption()) {
        return CloudError(QStringLiteral("data-loss"),
                          QStringLiteral("the document store in %1 is corrupt (%2)").arg(folder, detail));
    }
    // leveldb reports a held LOCK file as an I/O error naming the lock.
    if (status.IsIOError() && detail.contains(QLatin1String("lock"), Qt::CaseInsensitive)) {
        return CloudError(QStringLiteral("unavailable"),
                          QStringLiteral("store already in use: the document store in %1 is open in another "
                                         "program (or another copy of this one)")
                              .arg(folder));
    }
    return CloudError(QStringLiteral("unavailable"),
                      QStringLiteral("the document store in %1 cannot be used (%2)").arg(folder, detail));
}

}  // namespace

LevelStore::LevelStore(std::unique_ptr<leveldb::DB> db, QString folder)
    : m_db(std::move(db)), m_folder(std::move(folder)) {}

LevelStore::~LevelStore() = default;

std::unique_ptr<LevelStore> LevelStore::open(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("cannot create the folder %1").arg(folder));
    }
    leveldb::Options options;
    options.create_if_missing = true;
    options.paranoid_checks = true;
    leveldb::DB* db = nullptr;
    const leveldb::Status status = leveldb::DB::Open(options, QDir(folder).absolutePath().toStdString(), &db);
    if (!status.ok()) throw storeError(status, folder);
    return std::unique_ptr<LevelStore>(new LevelStore(std::unique_ptr<leveldb::DB>(db), folder));
}

void LevelStore::load(const std::function<void(QString path, Map data)>& visit) const {
    leveldb::ReadOptions options;
    options.verify_checksums = true;
    options.fill_cache = false;
    std::unique_ptr<leveldb::Iterator> it(m_db->NewIterator(options));
    DocumentDecoder decoder;
    for (it->Seek(leveldb::Slice(kDocumentPrefix.data(), kDocumentPrefix.size())); it->Valid(); it->Next()) {
        const std::string_view key(it->key().data(), it->key().size());
        if (!key.starts_with(kDocumentPrefix)) break;
        const QString path = QString::fromUtf8(key.data() + kDocumentPrefix.size(), qsizetype(key.size() - kDocumentPrefix.size()));
        Map data;
        try {
            data = decoder.decode(std::string_view(it->value().data(), it->value().size()));
        } catch (const CloudError& e) {
            throw CloudError(e.code(), QStringLiteral("%1 in %2 (%3)").arg(e.message(), m_folder, path));
        }
        visit(path, std::move(data));
    }
    if (!it->status().ok()) throw storeError(it->status(), m_folder);
}

void LevelStore::write(const std::map<QString, DocumentPtr>& changes) {
    leveldb::WriteBatch batch;
    for (const auto& [path, doc] : changes) {
        if (doc) {
            batch.Put(keyOf(path), encodeDocument(doc->data));
        } else {
            batch.Delete(keyOf(path));
        }
    }
    const leveldb::Status status = m_db->Write(leveldb::WriteOptions(), &batch);
    if (!status.ok()) throw storeError(status, m_folder);
}

}  // namespace firestore
