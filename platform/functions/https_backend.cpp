/*
 * Turns a function call into one HTTP POST, and its answer into a map or a CloudError. invoke
 * builds the address and checks its origin, adds the ID token if there is one, sends, and lets
 * failureOf judge the answer before it looks for a result. A status named in the body outranks the
 * HTTP status.
 */
#include "platform/functions/https_backend.h"

#include "platform/async/cloud_error.h"
#include "platform/functions/https_codec.h"
#include "platform/http/client.h"
#include "platform/http/origin.h"

#include <map>

using namespace Qt::StringLiterals;

namespace functions {

using async::CloudError;

namespace {

// The code an HTTP status stands for when the answer names none.
QString codeForHttpStatus(int status) {
    static const std::map<int, QString> codes = {
        {200, u"ok"_s},
        {400, u"invalid-argument"_s},
        {401, u"unauthenticated"_s},
        {403, u"permission-denied"_s},
        {404, u"not-found"_s},
        {409, u"aborted"_s},
        {429, u"resource-exhausted"_s},
        {499, u"cancelled"_s},
        {500, u"internal"_s},
        {501, u"unimplemented"_s},
        {503, u"unavailable"_s},
        {504, u"deadline-exceeded"_s},
    };
    const auto it = codes.find(status);
    // A status outside the table, 204 included, reads as "unknown" and so as a failure, unless the
    // body names another code.
    return it == codes.end() ? u"unknown"_s : it->second;
}

// "INVALID_ARGUMENT" -> "invalid-argument"; none for a status outside the protocol's list.
std::optional<QString> codeForStatusName(const QString& name) {
    static const QStringList known = {
        u"OK"_s,        u"CANCELLED"_s,         u"UNKNOWN"_s,        u"INVALID_ARGUMENT"_s,
        u"DEADLINE_EXCEEDED"_s, u"NOT_FOUND"_s, u"ALREADY_EXISTS"_s, u"PERMISSION_DENIED"_s,
        u"RESOURCE_EXHAUSTED"_s, u"FAILED_PRECONDITION"_s, u"ABORTED"_s, u"OUT_OF_RANGE"_s,
        u"UNIMPLEMENTED"_s, u"INTERNAL"_s,      u"UNAVAILABLE"_s,    u"DATA_LOSS"_s,
        u"UNAUTHENTICATED"_s,
    };
    // The match is exact and case-sensitive.
    if (!known.contains(name)) return std::nullopt;
    return name.toLower().replace(u'_', u'-');
}

// The failure an answer reports, or none when it reports success.
std::optional<CloudError> failureOf(int status, const nlohmann::json& body) {
    QString code = codeForHttpStatus(status);
    QString message;
    // A body that did not parse is no object, so an HTML page sent with status 503 still becomes
    // "unavailable".
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const nlohmann::json& error = body["error"];
        if (error.contains("status") && error["status"].is_string()) {
            const std::optional<QString> named = codeForStatusName(QString::fromStdString(error["status"].get<std::string>()));
            // An unrecognised name drops the message and the HTTP status too: the caller sees only
            // "internal".
            if (!named) return CloudError(u"internal"_s, u"INTERNAL"_s);
            code = *named;
        }
        if (error.contains("message") && error["message"].is_string())
            message = QString::fromStdString(error["message"].get<std::string>());
    }
    // Tested after the body, so a named error fails the call even under HTTP 200, and a named OK
    // is a success under any HTTP status.
    if (code == u"ok"_s) return std::nullopt;
    // Without a message of its own the failure reads as its status, as the service words it.
    if (message.isEmpty()) message = code.toUpper().replace(u'-', u'_');
    return CloudError(code, message);
}

}  // namespace

HttpsBackend::HttpsBackend(HttpsFunctionsOptions options, http::Client& client, auth::IdTokenSource idToken)
    : m_options(std::move(options)), m_client(client), m_idToken(std::move(idToken)) {
    // The result is dropped: the call is here so that an unacceptable host fails at construction,
    // not at the first invoke.
    if (!m_options.emulatorHost.isEmpty()) http::emulatorOrigin(m_options.emulatorHost);
}

QUrl HttpsBackend::urlOf(const QString& region, const QString& name) const {
    // Slashes are encoded too, which keeps the name a single path segment: a/b becomes a%2Fb.
    const QString encodedName = QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (!m_options.emulatorHost.isEmpty()) {
        QUrl url = http::emulatorOrigin(m_options.emulatorHost);
        // setPath's default mode would take the percent signs as plain text and encode them again,
        // turning a%2Fb into a%252Fb.
        url.setPath(u"/%1/%2/%3"_s.arg(m_options.projectId, region, encodedName), QUrl::TolerantMode);
        return url;
    }
    // All parts go into one arg() call: in a chain of calls, the %2 of an encoded %2F could be
    // taken for a placeholder.
    return QUrl(u"https://%1-%2.%3/%4"_s.arg(region, m_options.projectId, m_options.domain, encodedName),
                QUrl::StrictMode);
}

QCoro::Task<firestore::Map> HttpsBackend::invoke(QString region, QString name, firestore::Map data) {
    const QUrl url = urlOf(region, name);
    // Must stay ahead of the token request, so that no token is fetched for an origin that is
    // refused.
    http::requireSecureOrigin(url);
    // Encoding throws for a value JSON cannot hold, which ends the call before anything is sent.
    const std::string body = nlohmann::json{{"data", encodeCallable(data)}}.dump();

    http::Headers headers{{"Content-Type", "application/json"}};
    std::optional<QString> token;
    try {
        auto tokenTask = m_idToken();
        token = co_await std::move(tokenTask);
    } catch (const std::exception&) {
        // A token that cannot be had now makes an anonymous call: the function decides.
    }
    if (token && !token->isEmpty()) headers.append({"Authorization", "Bearer " + token->toUtf8()});

    auto sending = m_client.send(http::Method::Post, url, headers, QByteArray::fromStdString(body), m_options.timeout);
    const http::Response response = co_await std::move(sending);
    // The final false makes malformed JSON yield a discarded value instead of an exception, so
    // failureOf can still go by the HTTP status.
    const nlohmann::json answer = nlohmann::json::parse(response.bytes.constData(), response.bytes.constData() + response.bytes.size(), nullptr, false);
    if (std::optional<CloudError> failure = failureOf(response.status, answer)) throw *failure;
    // A 200 answer whose body is not JSON ends here, since failureOf finds no failure in it.
    if (!answer.is_object() || !(answer.contains("result") || answer.contains("data")))
        throw CloudError(u"internal"_s, u"Response is missing data field."_s);
    // "result" wins when both keys are present.
    const firestore::Value result = decodeCallable(answer.contains("result") ? answer["result"] : answer["data"]);
    co_return result.isMap() ? result.toMap() : firestore::Map{};
}

}  // namespace functions
