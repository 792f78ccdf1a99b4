#pragma once

#include "platform/storage/storage.h"

#include "platform/auth/current_id_token.h"

#include <QUrl>
#include <chrono>

namespace http {
class Client;
}

namespace storage {

struct RestStorageOptions {
    QUrl base;  // "https://firebasestorage.googleapis.com", or an emulator's "http://127.0.0.1:9199"
    QString bucket;
    // Photos of a few megabytes on a slow line: far longer than a plain request's limit.
    std::chrono::milliseconds timeout{120'000};
};

// The file store over its public REST API (/v0/b/<bucket>/o): an upload posts the file's bytes
// with the ID token as bearer and answers the object's metadata, whose download token makes the
// download URL <base>/v0/b/<bucket>/o/<encoded path>?alt=media&token=<token>. Deleting takes a
// path or such a URL; a URL of another origin or bucket is refused, so that the ID token never
// goes anywhere else. Failures: "object-not-found" (404), "unauthenticated" (401),
// "unauthorized" (403), "unavailable" (no answer), "unknown" (any other status).
class RestStorage final : public Storage {
public:
    // Throws CloudError "invalid-argument" for a base that is neither HTTPS nor on this machine.
    RestStorage(RestStorageOptions options, http::Client& client, auth::IdTokenSource idToken);

    QCoro::Task<QString> putBytes(QByteArray bytes, QString objectPath, QString contentType = {}) override;
    QCoro::Task<> deleteByUrl(QString url) override;
    QCoro::Task<> deleteByPath(QString objectPath) override;

    // The object path a download URL (or gs://<bucket>/<path>) of this store names;
    // "invalid-argument" otherwise.
    QString objectPathOf(const QString& url) const override;
    QUrl objectUrl(const QString& objectPath) const;

private:
    QString bucketPath() const;
    QCoro::Task<QByteArray> authorization();

    RestStorageOptions m_options;
    http::Client& m_client;
    auth::IdTokenSource m_idToken;
};

}  // namespace storage
