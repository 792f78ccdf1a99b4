/*
 * Answers uploads, downloads and deletes from a map of objects in memory, so a REST client can be
 * tested on one machine. The loopback server passes each request to a single handler, which checks
 * the bucket, then the method and path, then the caller's right. Tests can read or fill the map
 * directly, or give the server another handler to force a particular answer.
 */
#pragma once

#include "support/loopback_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <map>

namespace storage_rest_testing {

using testing_support::HttpReply;
using testing_support::HttpRequest;

// The file store's REST front end (/v0/b/<bucket>/o) on a loopback server, as the public
// reference describes it: uploads and deletes need the signed-in user's bearer token, an upload
// answers the object's metadata with a fresh download token, and a download needs that token.
class FakeFileStore {
public:
    static inline const QString kBucket = QStringLiteral("corvane.appspot.com");
    static inline const QByteArray kIdToken = "id-token-1";

    FakeFileStore() {
        // The handler holds this, so the object must stay where it was built.
        server.setHandler([this](const HttpRequest& r) { return answer(r); });
    }

    struct Object {
        QByteArray bytes;
        QString token;
    };
    testing_support::LoopbackServer server;
    std::map<QString, Object> objects;  // by object path

private:
    static HttpReply error(int status, const char* message) {
        const QJsonObject e{{QStringLiteral("code"), status}, {QStringLiteral("message"), QLatin1String(message)}};
        return HttpReply::json(status, QJsonDocument(QJsonObject{{QStringLiteral("error"), e}}).toJson());
    }

    std::optional<HttpReply> answer(const HttpRequest& r) {
        const QByteArray prefix = "/v0/b/" + kBucket.toUtf8() + "/o";
        const QByteArray path = r.path();
        if (!path.startsWith(prefix)) return error(404, "Not Found.");
        const QUrlQuery query(r.url());
        const bool signedIn = r.header("Authorization") == "Bearer " + kIdToken;

        if (r.method == "POST" && path == prefix) {
            if (!signedIn) return error(401, "Unauthorized.");
            // Full decoding turns %2F and %20 back into a slash and a space, so the map's key is
            // the plain object path.
            const QString name = query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
            // A replacement gets a new token too, so the URL of the earlier upload then answers
            // 403.
            const QString token = QStringLiteral("download-%1").arg(++m_tokens);
            objects[name] = {r.body, token};
            const QJsonObject metadata{{QStringLiteral("name"), name},
                                       {QStringLiteral("bucket"), kBucket},
                                       {QStringLiteral("size"), QString::number(r.body.size())},
                                       {QStringLiteral("contentType"), QString::fromLatin1(r.header("Content-Type"))},
                                       {QStringLiteral("downloadTokens"), token}};
            return HttpReply::json(200, QJsonDocument(metadata).toJson());
        }
        // A path such as .../other also begins with the prefix ending in /o, so the slash is
        // required here.
        if (!path.startsWith(prefix + "/")) return error(404, "Not Found.");
        // The object's path is one segment, its slashes encoded.
        const QByteArray segment = path.mid(prefix.size() + 1);
        // Tested before decoding: products%2Fs1%2Fa.jpg passes, products/s1/a.jpg with raw slashes
        // does not.
        if (segment.contains('/')) return error(404, "Not Found.");
        const auto it = objects.find(QUrl::fromPercentEncoding(segment));
        // Comes before the token and sign-in checks below, so an absent object is a 404 even for a
        // signed-out delete.
        if (it == objects.end()) return error(404, "Not Found.");
        if (r.method == "GET") {
            if (query.queryItemValue(QStringLiteral("token")) != it->second.token) return error(403, "Permission denied.");
            return HttpReply{200, it->second.bytes, "application/octet-stream"};
        }
        if (r.method == "DELETE") {
            if (!signedIn) return error(401, "Unauthorized.");
            objects.erase(it);
            return HttpReply{204, {}};
        }
        return error(400, "Bad Request.");
    }

    int m_tokens = 0;
};

}  // namespace storage_rest_testing
