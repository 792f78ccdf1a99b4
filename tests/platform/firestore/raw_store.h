#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>
#include <leveldb/db.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace firestore::testing {

// Every file of a folder with its content, to tell that nothing was changed.
inline std::map<QString, QByteArray> filesOf(const QString& folder) {
    std::map<QString, QByteArray> out;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly)) out[info.fileName()] = f.readAll();
    }
    return out;
}

// The files of a store folder that hold its data, each with a digest of its contents, to tell
// that a refused store was left as it was: leveldb's lock and its own diagnostics (LOG, LOG.old)
// aside.
inline std::map<std::string, std::string> storeFilesOf(const QString& folder) {
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : filesOf(folder)) {
        if (name != "LOCK" && !name.startsWith("LOG")) {
            out[name.toStdString()] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString();
        }
    }
    return out;
}

// Writes stored forms straight into the store of folder, as another program or a damaged disk would.
inline void putRaw(const QString& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
    leveldb::Options options;
    options.create_if_missing = true;
    leveldb::DB* raw = nullptr;
    ASSERT_TRUE(leveldb::DB::Open(options, folder.toStdString(), &raw).ok());
    std::unique_ptr<leveldb::DB> db(raw);
    for (const auto& [key, value] : entries) ASSERT_TRUE(db->Put(leveldb::WriteOptions(), key, value).ok());
}

}  // namespace firestore::testing
