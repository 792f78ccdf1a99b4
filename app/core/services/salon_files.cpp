#include "app/core/services/salon_files.h"

#include "platform/async/cloud_error.h"
#include "platform/storage/storage.h"

#include <QDebug>

namespace SalonFiles {

namespace {

// The object path of a salon file of this store, or the empty text.
QString salonObjectPath(const QString& url, const QString& salonId) {
    if (salonId.isEmpty()) return {};
    QString path;
    try {
        path = storage::Storage::instance().objectPathOf(url);
    } catch (const async::CloudError&) {
        return {};
    }
    const QStringList segments = path.split(u'/');
    return segments.size() >= 3 && segments.at(1) == salonId ? path : QString();
}

}  // namespace

bool isSalonFile(const QString& url, const QString& salonId) { return !salonObjectPath(url, salonId).isEmpty(); }

QCoro::Task<> deleteSalonFiles(QStringList urls, QString salonId) {
    for (const QString& url : urls) {
        const QString path = salonObjectPath(url, salonId);
        if (path.isEmpty()) continue;
        try {
            auto deleting = storage::Storage::instance().deleteByPath(path);
            co_await std::move(deleting);
        } catch (const async::CloudError& e) {
            // The path, not the address: a download address carries its access token.
            qWarning().noquote() << "⚠️ SalonFiles: could not delete" << path << "-" << e.code();
        }
    }
}

}  // namespace SalonFiles
