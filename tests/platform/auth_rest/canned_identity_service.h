/*
 * Answers identity requests from memory so that a client can be tested without the network. The
 * server passes each request to one function, which takes the method name from the path, then
 * looks for a hold, then for a set failure, and only then gives the normal answer. Sign-in and
 * refresh draw their tokens from one shared counter, so tests can predict the exact strings. The
 * provider list is shared too: lookup reports it and update removes from it.
 */
#pragma once

#include "support/loopback_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <map>

namespace auth_rest_testing {

using testing_support::HttpReply;
using testing_support::HttpRequest;

// The identity service's REST front ends on a loopback server, with one account whose answers
// follow the public reference. A test makes any method answer an error name instead, or hold
// its answer back.
class CannedIdentityService {
public:
    static inline const QString kUid = QStringLiteral("uid-owner");
    static inline const QString kEmail = QStringLiteral("owner@salon.ma");
    static inline const QString kPassword = QStringLiteral("correct-horse");

    CannedIdentityService() {
        // The handler keeps a pointer to this object, so the object must stay where it was built
        // for as long as the server answers.
        server.setHandler([this](const HttpRequest& r) { return answer(r); });
    }

    // The method ("signInWithPassword", "token", "delete"...) answers 400 with this message.
    void failWith(const QString& method, const QString& message) { m_failures[method] = message; }
    // A hold wins over a failure set for the same method, and nothing here releases it.
    void hold(const QString& method) { m_held.insert({method, true}); }

    // The real host name becomes the first part of the path, so one server stands in for both
    // hosts and a test can still see which one was called.
    QString identityBase() const { return server.origin() + QStringLiteral("/identitytoolkit.googleapis.com"); }
    QString secureTokenBase() const { return server.origin() + QStringLiteral("/securetoken.googleapis.com"); }

    testing_support::LoopbackServer server;
    QStringList providers{QStringLiteral("password")};
    int issued = 0;  // tokens handed out so far
    bool deleted = false;

private:
    static QString methodOf(const HttpRequest& r) {
        const QString path = QString::fromLatin1(r.path());
        // Takes what follows the last colon or slash: "/v1/accounts:lookup" gives "lookup" and
        // "/v1/token" gives "token". Without either, lastIndexOf returns -1 and the whole path is
        // kept.
        return path.mid(path.lastIndexOf(QRegularExpression(QStringLiteral("[:/]"))) + 1);
    }
    static std::optional<HttpReply> json(const QJsonObject& o) {
        return HttpReply::json(200, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    static std::optional<HttpReply> error(const QString& message) {
        const QJsonObject e{{QStringLiteral("code"), 400}, {QStringLiteral("message"), message}};
        return HttpReply::json(400, QJsonDocument(QJsonObject{{QStringLiteral("error"), e}}).toJson());
    }
    // The counter runs across both kinds. A first sign-in gives id-token-1 and refresh-token-2, as
    // the braced list is evaluated in order, and a refresh then gives id-token-3.
    QString nextToken(const char* kind) { return QStringLiteral("%1-token-%2").arg(QLatin1String(kind)).arg(++issued); }

    std::optional<HttpReply> answer(const HttpRequest& r) {
        const QString method = methodOf(r);
        if (m_held.count(method)) return std::nullopt;
        // Failures return before any state changes, so a refused delete leaves the flag unset and
        // a refused sign-in uses up no token number.
        if (auto f = m_failures.find(method); f != m_failures.end()) return error(f->second);
        // The token request carries a form, not JSON. It parses to an empty object here, and its
        // branch reads the raw body itself.
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        if (method == QLatin1String("signInWithPassword")) {
            if (body.value(QStringLiteral("email")).toString() != kEmail) return error(QStringLiteral("EMAIL_NOT_FOUND"));
            if (body.value(QStringLiteral("password")).toString() != kPassword) return error(QStringLiteral("INVALID_PASSWORD"));
            return json({{QStringLiteral("localId"), kUid}, {QStringLiteral("idToken"), nextToken("id")},
                         {QStringLiteral("refreshToken"), nextToken("refresh")}, {QStringLiteral("expiresIn"), QStringLiteral("3600")}});
        }
        // The service hands the same refresh token back.
        if (method == QLatin1String("token"))
            return json({{QStringLiteral("id_token"), nextToken("id")},
                         {QStringLiteral("refresh_token"), QUrlQuery(QString::fromLatin1(r.body)).queryItemValue(QStringLiteral("refresh_token"))},
                         {QStringLiteral("expires_in"), QStringLiteral("3600")}, {QStringLiteral("user_id"), kUid}});
        if (method == QLatin1String("lookup")) {
            QJsonArray infos;
            for (const QString& p : providers) infos.append(QJsonObject{{QStringLiteral("providerId"), p}});
            const QJsonObject user{{QStringLiteral("localId"), kUid}, {QStringLiteral("email"), kEmail},
                                   {QStringLiteral("providerUserInfo"), infos},
                                   {QStringLiteral("lastLoginAt"), QStringLiteral("1768467600000")}};
            return json({{QStringLiteral("users"), QJsonArray{user}}});
        }
        if (method == QLatin1String("update")) {
            for (const QJsonValue& p : body.value(QStringLiteral("deleteProvider")).toArray()) providers.removeAll(p.toString());
            return json({{QStringLiteral("localId"), kUid}});
        }
        if (method == QLatin1String("delete")) {
            // Only the flag records the deletion; a later sign-in would still be answered as
            // before.
            deleted = true;
            return json({});
        }
        if (method == QLatin1String("sendOobCode")) return json({{QStringLiteral("email"), body.value(QStringLiteral("email"))}});
        return HttpReply{404, {}};
    }

    std::map<QString, QString> m_failures;
    std::map<QString, bool> m_held;
};

}  // namespace auth_rest_testing
