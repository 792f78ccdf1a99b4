/*
 * Carries out sign-in, token refresh and account changes as HTTPS or local POST requests to the
 * identity service. Each request goes through post(), which separates transport failures from
 * errors the service reports and returns the parsed JSON object. Sign-in and refresh both end in
 * sessionFor(), which uses the new ID token to look up the account before a session is handed out.
 * The object keeps no session state of its own, so callers pass the tokens in on each call.
 */
#include "platform/auth/rest_identity_backend.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "platform/http/client.h"
#include "platform/http/origin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <map>

using namespace Qt::StringLiterals;

namespace auth {

using async::CloudError;

namespace {

// The service's error names whose code is not simply the name in lower case with dashes.
const std::map<QString, QString>& serviceErrorCodes() {
    // Several names share a code on purpose: both rate-limit names give "too-many-requests", and
    // the three refresh-token names give "user-token-expired", so callers need not tell them
    // apart.
    static const std::map<QString, QString> codes = {
        {u"EMAIL_NOT_FOUND"_s, u"user-not-found"_s},
        {u"INVALID_PASSWORD"_s, u"wrong-password"_s},
        {u"INVALID_LOGIN_CREDENTIALS"_s, u"invalid-credential"_s},
        {u"INVALID_EMAIL"_s, u"invalid-email"_s},
        {u"USER_DISABLED"_s, u"user-disabled"_s},
        {u"TOO_MANY_ATTEMPTS_TRY_LATER"_s, u"too-many-requests"_s},
        {u"RESET_PASSWORD_EXCEED_LIMIT"_s, u"too-many-requests"_s},
        {u"CREDENTIAL_TOO_OLD_LOGIN_AGAIN"_s, u"requires-recent-login"_s},
        {u"PASSWORD_LOGIN_DISABLED"_s, u"operation-not-allowed"_s},
        {u"INVALID_ID_TOKEN"_s, u"invalid-user-token"_s},
        // A refresh token the service no longer honours: the stored session is over.
        {u"TOKEN_EXPIRED"_s, u"user-token-expired"_s},
        {u"USER_NOT_FOUND"_s, u"user-token-expired"_s},
        {u"INVALID_REFRESH_TOKEN"_s, u"user-token-expired"_s},
    };
    return codes;
}

// Tells an error name from free text. "EMAIL_NOT_FOUND" passes, "Bad Request" fails at its first
// lower-case letter, and an empty string fails at once.
bool isErrorName(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!(c.isUpper() || c.isDigit() || c == u'_')) return false;
    return true;
}

// Replaces the HTTP client's own code with the single one callers expect, keeping its message.
CloudError networkFailure(const CloudError& cause) {
    return CloudError(u"network-request-failed"_s, cause.message());
}

// The service answers {"error": {"code": 400, "message": "NAME : description"}}.
CloudError serviceError(int status, const QJsonObject& answer) {
    // A missing or mistyped level yields an empty value rather than an error, so a body of another
    // shape ends in the "internal-error" case below.
    const QString message = answer.value(u"error"_s).toObject().value(u"message"_s).toString();
    // For "WEAK_PASSWORD : too short" the separator is at 13, so the name is the first 13
    // characters and the description starts at 16, past the three-character separator. Without a
    // separator the name serves as the description too.
    const qsizetype colon = message.indexOf(u" : "_s);
    const QString name = (colon < 0 ? message : message.left(colon)).trimmed();
    const QString description = colon < 0 ? name : message.mid(colon + 3).trimmed();
    if (isErrorName(name)) return CloudError(RestIdentityBackend::codeForServiceError(name), description);
    return CloudError(u"internal-error"_s,
                      u"status %1: %2"_s.arg(status).arg(message.isEmpty() ? u"no error name"_s : message));
}

// Times arrive as decimal strings: "1000" is one second after the epoch. An empty or malformed
// string gives an invalid QDateTime, not the epoch.
QDateTime millisToUtc(const QString& ms) {
    bool ok = false;
    const qint64 value = ms.toLongLong(&ok);
    return ok ? QDateTime::fromMSecsSinceEpoch(value, Qt::UTC) : QDateTime();
}

}  // namespace

RestIdentityBackend::RestIdentityBackend(RestIdentityOptions options, http::Client& client)
    : m_options(std::move(options)), m_client(client) {
    // Both bases are checked here, before any request can carry a password or token to them.
    http::requireSecureOrigin(m_options.identityBase);
    http::requireSecureOrigin(m_options.secureTokenBase);
}

QString RestIdentityBackend::codeForServiceError(const QString& name) {
    const auto it = serviceErrorCodes().find(name);
    if (it != serviceErrorCodes().end()) return it->second;
    return name.toLower().replace(u'_', u'-');
}

QUrl RestIdentityBackend::endpoint(const QUrl& base, const QString& path) const {
    QUrl url = base;
    QString basePath = base.path();
    // Avoids a doubled slash: "/x/" and "/v1/token" give "/x/v1/token".
    if (basePath.endsWith(u'/')) basePath.chop(1);
    url.setPath(basePath + path);
    QUrlQuery query;
    query.addQueryItem(u"key"_s, m_options.apiKey);
    // Replaces any query the base had, so the key is the only parameter.
    url.setQuery(query);
    return url;
}

QCoro::Task<QJsonObject> RestIdentityBackend::post(QUrl url, QByteArray contentType, QByteArray body) {
    const http::Headers headers{{QByteArrayLiteral("Content-Type"), contentType}};
    http::Response response;
    // Only the sending is inside the try, so that errors found in the service's answer keep their
    // own codes instead of turning into "network-request-failed".
    try {
        auto sendTask = m_client.send(http::Method::Post, url, headers, std::move(body), m_options.timeout);
        response = co_await std::move(sendTask);
    } catch (const CloudError& e) {
        throw networkFailure(e);
    }
    const QJsonDocument doc = QJsonDocument::fromJson(response.bytes);
    // The status is judged before the shape of the body. An error page that is not JSON gives an
    // empty object here, and so is still reported with its status.
    if (response.status != 200) throw serviceError(response.status, doc.object());
    if (!doc.isObject())
        throw CloudError(u"internal-error"_s, u"the identity service's answer is not a JSON object"_s);
    co_return doc.object();
}

QCoro::Task<QJsonObject> RestIdentityBackend::callAccounts(QString method, QJsonObject body) {
    // The method name follows the colon: "lookup" gives the path "/v1/accounts:lookup" after the
    // base.
    const QUrl url = endpoint(m_options.identityBase, u"/v1/accounts:"_s + method);
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QCoro::Task<QJsonObject> posting = post(url, "application/json", json);
    QJsonObject answer = co_await std::move(posting);
    co_return answer;
}

QCoro::Task<User> RestIdentityBackend::lookup(QString idToken) {
    // Request bodies are built before the co_await: GCC miscompiles braced lists inside one.
    const QJsonObject request{{u"idToken"_s, idToken}};
    auto callAccountsTask = callAccounts(u"lookup"_s, request);
    const QJsonObject answer = co_await std::move(callAccountsTask);
    const QJsonArray users = answer.value(u"users"_s).toArray();
    // Uses the same code as a refused refresh token, so a vanished account reads as an ended
    // session.
    if (users.isEmpty()) throw CloudError(u"user-token-expired"_s, u"the account no longer exists"_s);
    const QJsonObject account = users.first().toObject();
    User user;
    user.uid = account.value(u"localId"_s).toString();
    user.email = account.value(u"email"_s).toString();
    for (const QJsonValue& provider : account.value(u"providerUserInfo"_s).toArray())
        user.providerIds.append(provider.toObject().value(u"providerId"_s).toString());
    // Stays an invalid QDateTime when the service sends no readable time.
    user.lastSignInTime = millisToUtc(account.value(u"lastLoginAt"_s).toString());
    co_return user;
}

// Completes a sign-in or refresh by fetching the account for the new ID token; if that lookup
// fails, its error is thrown and no session is returned. The lifetime is counted from the clock
// after the lookup: "3600" gives an expiry one hour from then.
QCoro::Task<Session> RestIdentityBackend::sessionFor(QString idToken, QString refreshToken, QString expiresIn) {
    Session session;
    // The token is passed as a copy because it is still needed for the session below.
    QCoro::Task<User> looking = lookup(idToken);
    session.user = co_await std::move(looking);
    // Without a readable lifetime the token counts as expired, so the next use refreshes it.
    session.idTokenExpiresAt = async::Clock::instance().now().addSecs(expiresIn.toLongLong());
    session.idToken = std::move(idToken);
    session.refreshToken = std::move(refreshToken);
    co_return session;
}

QCoro::Task<Session> RestIdentityBackend::signInWithPassword(QString email, QString password) {
    // Without returnSecureToken the answer would lack the refresh token and lifetime read below.
    const QJsonObject request{{u"email"_s, email}, {u"password"_s, password}, {u"returnSecureToken"_s, true}};
    QCoro::Task<QJsonObject> calling = callAccounts(u"signInWithPassword"_s, request);
    const QJsonObject answer = co_await std::move(calling);
    QCoro::Task<Session> opening = sessionFor(answer.value(u"idToken"_s).toString(),
                                              answer.value(u"refreshToken"_s).toString(),
                                              answer.value(u"expiresIn"_s).toString());
    Session session = co_await std::move(opening);
    co_return session;
}

QCoro::Task<Session> RestIdentityBackend::refreshSession(QString refreshToken) {
    // The token must be percent-encoded, or characters such as "+" and "&" in it would be read as
    // form syntax.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    const QUrl url = endpoint(m_options.secureTokenBase, u"/v1/token"_s);
    QCoro::Task<QJsonObject> posting = post(url, "application/x-www-form-urlencoded", form);
    const QJsonObject answer = co_await std::move(posting);
    // This endpoint names its fields in snake case, unlike the sign-in answer. The session carries
    // the refresh token from the answer, which callers should keep in place of the one they passed
    // in.
    QCoro::Task<Session> opening = sessionFor(answer.value(u"id_token"_s).toString(),
                                              answer.value(u"refresh_token"_s).toString(),
                                              answer.value(u"expires_in"_s).toString());
    Session session = co_await std::move(opening);
    co_return session;
}

// Sends no request, so it also succeeds offline.
QCoro::Task<> RestIdentityBackend::signOut(QString) {
    // The public API has no way for a client to revoke its refresh token: signing out is
    // forgetting it, which the client does.
    co_return;
}

QCoro::Task<> RestIdentityBackend::sendPasswordResetEmail(QString email) {
    const QJsonObject request{{u"requestType"_s, u"PASSWORD_RESET"_s}, {u"email"_s, email}};
    auto callAccountsTask = callAccounts(u"sendOobCode"_s, request);
    // The answer is dropped: finishing without an exception is the whole result.
    co_await std::move(callAccountsTask);
}

// Makes three requests in turn: a lookup to check that the provider is linked, the update, and a
// second lookup. A failure in the last one is thrown although the provider has already been
// removed.
QCoro::Task<User> RestIdentityBackend::unlinkProvider(QString idToken, QString providerId) {
    // The service accepts removing a provider the account does not have; the client reports it.
    auto lookupTask = lookup(idToken);
    const User before = co_await std::move(lookupTask);
    if (!before.providerIds.contains(providerId))
        throw CloudError(u"no-such-provider"_s, u"the account is not linked to "_s + providerId);
    const QJsonObject request{{u"idToken"_s, idToken}, {u"deleteProvider"_s, QJsonArray{providerId}}};
    QCoro::Task<QJsonObject> updating = callAccounts(u"update"_s, request);
    co_await std::move(updating);
    // Read afresh rather than derived from the earlier copy, so the result shows what the service
    // now holds.
    QCoro::Task<User> looking = lookup(idToken);
    User user = co_await std::move(looking);
    co_return user;
}

// When the sign-in is too old the service's refusal passes through the code table and reaches the
// caller as "requires-recent-login".
QCoro::Task<> RestIdentityBackend::deleteAccount(QString idToken) {
    const QJsonObject request{{u"idToken"_s, idToken}};
    auto callAccountsTask = callAccounts(u"delete"_s, request);
    co_await std::move(callAccountsTask);
}

}  // namespace auth
