/*
 * Stores and deletes objects over HTTP, and translates between object paths and URLs in both
 * directions. An upload checks the path, gets the bearer header, posts the bytes and builds the
 * download URL from the token in the answer. A delete by URL first reduces the URL to an object
 * path and then runs as a delete by path, so its request goes to an address built from the
 * configured base and bucket, not to the URL it was handed.
 */
#include "platform/storage/rest_storage.h"

#include "platform/async/cloud_error.h"
#include "platform/http/client.h"
#include "platform/http/origin.h"
#include "platform/storage/object_path.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace storage {

using async::CloudError;

namespace {

QString encoded(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

CloudError invalidUrl(const QString& url) {
    return CloudError(u"invalid-argument"_s, u"not a download URL of this store: "_s + url);
}

CloudError failureOf(const http::Response& response, const QString& objectPath) {
    switch (response.status) {
    case 401: return CloudError(u"unauthenticated"_s, u"sign in to reach "_s + objectPath);
    case 403: return CloudError(u"unauthorized"_s, u"not allowed to reach "_s + objectPath);
    case 404: return CloudError(u"object-not-found"_s, u"no object at "_s + objectPath);
    default: return CloudError(u"unknown"_s, u"status %1 for %2"_s.arg(response.status).arg(objectPath));
    }
}

}  // namespace

RestStorage::RestStorage(RestStorageOptions options, http::Client& client, auth::IdTokenSource idToken)
    : m_options(std::move(options)), m_client(client), m_idToken(std::move(idToken)) {
    // Runs before any request can carry the ID token to this base. It reads the member because the
    // parameter has been moved from.
    http::requireSecureOrigin(m_options.base);
}

// Shared by the code that builds URLs and the code that matches them, so both sides encode the
// bucket alike.
QString RestStorage::bucketPath() const { return u"/v0/b/"_s + encoded(m_options.bucket) + u"/o"_s; }

// For example, "photos/a b.jpg" ends the URL as "photos%2Fa%20b.jpg".
QUrl RestStorage::objectUrl(const QString& objectPath) const {
    checkObjectPath(objectPath);
    // The whole path is one segment: its slashes are encoded.
    return QUrl(m_options.base.toString(QUrl::StripTrailingSlash) + bucketPath() + u'/' + encoded(objectPath),
                QUrl::StrictMode);
}

QString RestStorage::objectPathOf(const QString& url) const {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid()) throw invalidUrl(url);
    QString objectPath;
    if (u.scheme() == u"gs"_s) {
        if (u.host() != m_options.bucket) throw invalidUrl(url);
        // The path starts with the slash after the bucket, which is dropped: "/a/b.jpg" gives
        // "a/b.jpg".
        objectPath = u.path(QUrl::FullyDecoded).mid(1);
    } else {
        // A port that is not written out reads as -1, so it matches only a base that leaves it out
        // too.
        if (u.scheme() != m_options.base.scheme() || u.host() != m_options.base.host() ||
            u.port() != m_options.base.port())
            throw invalidUrl(url);
        QString prefix = m_options.base.path(QUrl::FullyEncoded);
        if (prefix.endsWith(u'/')) prefix.chop(1);
        prefix += bucketPath() + u'/';
        // Compared while still encoded, and decoded only after the prefix is cut off:
        // "photos%2Fa.jpg" then becomes "photos/a.jpg". The query, with its token, is not part of
        // this path.
        const QString path = u.path(QUrl::FullyEncoded);
        if (!path.startsWith(prefix)) throw invalidUrl(url);
        objectPath = QUrl::fromPercentEncoding(path.mid(prefix.size()).toLatin1());
    }
    // Checked after decoding, since an encoded ".." or control character shows only then.
    checkObjectPath(objectPath);
    return objectPath;
}

QCoro::Task<QByteArray> RestStorage::authorization() {
    std::optional<QString> token;
    try {
        auto tokenTask = m_idToken();
        token = co_await std::move(tokenTask);
    } catch (const std::exception&) {
        // Without a token the request goes anonymous and the store's rules decide.
    }
    // An empty result tells the callers to leave the header out altogether.
    co_return token && !token->isEmpty() ? "Bearer " + token->toUtf8() : QByteArray();
}

QCoro::Task<QString> RestStorage::putBytes(QByteArray bytes, QString objectPath, QString contentType) {
    // The upload URL holds only the bucket, so the path is checked here, before a token is fetched
    // or bytes are sent.
    checkObjectPath(objectPath);

    QUrl url(m_options.base.toString(QUrl::StripTrailingSlash) + bucketPath(), QUrl::StrictMode);
    QUrlQuery query;
    // QUrlQuery expects items already percent-encoded; a raw "%" or "&" in the path could change
    // the query's meaning.
    query.addQueryItem(u"name"_s, encoded(objectPath));
    url.setQuery(query);
    // The bytes go unchanged; the store serves them with the type given here.
    const QByteArray type = contentType.isEmpty() ? QByteArray("application/octet-stream") : contentType.toLatin1();
    http::Headers headers{{"Content-Type", type}};
    auto authorizationTask = authorization();
    const QByteArray auth = co_await std::move(authorizationTask);
    if (!auth.isEmpty()) headers.append({"Authorization", auth});

    http::Response response;
    try {
        auto sendTask = m_client.send(http::Method::Post, url, headers, bytes, m_options.timeout);
        response = co_await std::move(sendTask);
    } catch (const CloudError& e) {
        // The client's own error code is replaced and its message kept. The status check stays
        // outside this try so that its codes survive.
        throw CloudError(u"unavailable"_s, e.message());
    }
    if (response.status != 200) throw failureOf(response, objectPath);

    // An object may carry several download tokens, comma-separated: any of them will do.
    const QJsonObject metadata = QJsonDocument::fromJson(response.bytes).object();
    // A body that is not a JSON object ends up as an empty token too. "t1,t2" gives "t1".
    const QString token = metadata.value(u"downloadTokens"_s).toString().section(u',', 0, 0).trimmed();
    // The store has already answered 200 here, so this error does not mean that the upload was
    // rejected.
    if (token.isEmpty()) throw CloudError(u"no-download-url"_s, u"the store gave no download token for "_s + objectPath);
    QUrl download = objectUrl(objectPath);
    QUrlQuery downloadQuery;
    downloadQuery.addQueryItem(u"alt"_s, u"media"_s);
    downloadQuery.addQueryItem(u"token"_s, encoded(token));
    download.setQuery(downloadQuery);
    co_return download.toString(QUrl::FullyEncoded);
}

QCoro::Task<> RestStorage::deleteByUrl(QString url) {
    // A URL that is not of this store throws here, before any token is requested.
    QCoro::Task<> deleting = deleteByPath(objectPathOf(url));
    co_await std::move(deleting);
}

QCoro::Task<> RestStorage::deleteByPath(QString objectPath) {
    const QUrl url = objectUrl(objectPath);
    http::Headers headers;
    QCoro::Task<QByteArray> authorizing = authorization();
    const QByteArray auth = co_await std::move(authorizing);
    if (!auth.isEmpty()) headers.append({"Authorization", auth});
    http::Response response;
    try {
        QCoro::Task<http::Response> deleting =
            m_client.send(http::Method::Delete, url, headers, QByteArray(), m_options.timeout);
        response = co_await std::move(deleting);
    } catch (const CloudError& e) {
        throw CloudError(u"unavailable"_s, e.message());
    }
    // A missing object is an error here, so deleting the same path twice can fail with
    // "object-not-found".
    if (response.status != 200 && response.status != 204) throw failureOf(response, objectPath);
}

}  // namespace storage
