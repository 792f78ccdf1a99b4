/*
 * Signs the user in and out through the identity client and loads a user document by two routes.
 * getUserModel reads through the database client; an error or a missing document sends it on to
 * getUserModelViaRest, which asks the REST interface at userDocumentUrl with a fresh ID token and
 * rebuilds the fields with parseFirestoreValue. Both routes end in a UserModel, and the outcome of
 * the second is final. The clients are borrowed pointers, while the REST endpoint is a copy made
 * at construction.
 */
#include "app/core/services/auth_service.h"

#include "app/core/services/database_service.h"
#include "platform/async/timeout.h"
#include "platform/cloudapp/cloud_app.h"
#include "platform/http/client.h"

#include <QDebug>
#include <QHostAddress>
#include <nlohmann/json.hpp>

using firestore::Value;
using json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

constexpr auto kSdkTimeout = 8s;
constexpr auto kRestTimeout = 10s;

AuthService::RestEndpoint restEndpointOfDefaultApp() {
    const cloudapp::CloudOptions options = cloudapp::CloudApp::defaultAppExists()
                                               ? cloudapp::CloudApp::instance().options()
                                               : cloudapp::CloudOptions::load();
    return {options.restHost, options.projectId};
}

QString text(const std::exception& e) { return QString::fromUtf8(e.what()); }

QString jsonText(const json& v) { return QString::fromStdString(v.get<std::string>()); }

// A JSON value taken as it stands.
Value plainValue(const json& v) {
    if (v.is_string()) return jsonText(v);
    if (v.is_boolean()) return v.get<bool>();
    // Integers are tested first because is_number() accepts them too: 3 gives an int64, 3.5 a
    // double.
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return v.get<double>();
    return {};
}

}  // namespace

AuthService::AuthService()
    : m_auth(&auth::Auth::instance()), m_db(&firestore::Firestore::instance()),
      m_rest(restEndpointOfDefaultApp()) {}

QCoro::Task<auth::User> AuthService::signInWithEmail(QString email, QString password) const {
    QCoro::Task<auth::User> signingIn = m_auth->signInWithEmailAndPassword(std::move(email), std::move(password));
    auth::User user = co_await std::move(signingIn);
    co_return user;
}

QCoro::Task<> AuthService::signOut() const {
    QCoro::Task<> signingOut = m_auth->signOut();
    co_await std::move(signingOut);
    DatabaseService::clearUserCache();
}

QCoro::Task<> AuthService::sendPasswordResetEmail(QString email) const {
    QCoro::Task<> sending = m_auth->sendPasswordResetEmail(std::move(email));
    co_await std::move(sending);
}

QCoro::Task<std::optional<UserModel>> AuthService::getUserModel(QString uid) const {
    qInfo().noquote() << "🔍 AuthService: Fetching user model (SDK) for " + uid + "...";
    try {
        // The refreshed token is not used here: the refresh makes the client read with the
        // account's current rights.
        if (m_auth->currentUser()) {
            // Inside the try as well: when the refresh fails, the REST route still gets its turn.
            QCoro::Task<QString> refreshing = m_auth->getIdToken(true);
            co_await std::move(refreshing);
        }
        QCoro::Task<firestore::DocumentSnapshot> reading =
            async::withTimeout(m_db->collection(QStringLiteral("users")).doc(uid).get(), kSdkTimeout);
        const firestore::DocumentSnapshot doc = co_await std::move(reading);
        // A missing document raises no error, yet falls through to the REST read below just as a
        // failure does.
        if (doc.exists()) {
            UserModel user = UserModel::fromFirestore(doc);
            qInfo().noquote() << "✅ AuthService: User model found (SDK) for " + uid;
            co_return user;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "⚠️ AuthService: SDK failed (" + text(e) + "), trying REST fallback...";
    }
    QCoro::Task<std::optional<UserModel>> fallback = getUserModelViaRest(uid);
    std::optional<UserModel> viaRest = co_await std::move(fallback);
    co_return viaRest;
}

// Gives none without a user, with an empty token, on a refused request or a malformed answer. What
// is thrown for a malformed answer goes no further than the catch below, which logs it.
QCoro::Task<std::optional<UserModel>> AuthService::getUserModelViaRest(QString uid) const {
    try {
        if (!m_auth->currentUser()) co_return std::nullopt;
        QCoro::Task<QString> refreshing = m_auth->getIdToken(true);
        const QString token = co_await std::move(refreshing);
        if (token.isEmpty()) co_return std::nullopt;
        qInfo().noquote() << "🔍 AuthService: Fetching user model (REST) for " + uid + "...";
        const http::Headers headers{{"Authorization", "Bearer " + token.toUtf8()}};
        QCoro::Task<http::Response> reading = http::Client::instance().get(userDocumentUrl(uid), headers, kRestTimeout);
        const http::Response response = co_await std::move(reading);
        // A missing document is answered with 404, so it ends here like a refusal.
        if (response.status != 200) {
            qWarning().noquote() << "❌ AuthService: REST failed with status " + QString::number(response.status);
            qWarning().noquote() << "   Body: " + response.body;
            co_return std::nullopt;
        }
        const json document = json::parse(response.bytes.toStdString());
        if (!document.is_object()) throw std::invalid_argument("the answer is not a JSON object");
        const auto fields = document.find("fields");
        if (fields == document.end() || fields->is_null()) co_return std::nullopt;
        if (!fields->is_object()) throw std::invalid_argument("\"fields\" is not an object");
        firestore::Map data;
        for (const auto& [key, value] : fields->items()) {
            // One field that is not an object rejects the whole record, so no UserModel is built
            // from part of the data.
            if (!value.is_object()) throw std::invalid_argument("field " + key + " is not a typed value");
            data[QString::fromStdString(key)] = parseFirestoreValue(value);
        }
        qInfo().noquote() << "✅ AuthService: User model found (REST) for " + uid;
        co_return UserModel::fromMap(uid, data, UserModel::CreatedAt::Lenient);
    } catch (const std::exception& e) {
        qWarning().noquote() << "❌ AuthService: REST fallback error: " + text(e);
    }
    co_return std::nullopt;
}

// Looks for the key that names the type and converts its content, calling itself for lists and
// maps: {"mapValue":{"fields":{"n":{"integerValue":"5"}}}} gives a map with n = 5. An element or
// member that is not an object throws, however deep it lies.
Value AuthService::parseFirestoreValue(const json& value) {
    if (!value.is_object()) throw std::invalid_argument("a typed value must be a JSON object");
    if (const auto it = value.find("stringValue"); it != value.end()) return plainValue(*it);
    if (const auto it = value.find("booleanValue"); it != value.end()) return plainValue(*it);
    if (const auto it = value.find("integerValue"); it != value.end()) {
        // The interface sends 64-bit integers as decimal text.
        bool ok = false;
        // ok stays false for a JSON number, for text such as "4x" and for a number beyond 64 bits,
        // so these give no value rather than 0.
        const qlonglong n = it->is_string() ? jsonText(*it).toLongLong(&ok, 10) : 0;
        return ok ? Value(int64_t(n)) : Value();
    }
    // A whole double written as 3 comes out as an int64, so readers of such a field must accept
    // both kinds.
    if (const auto it = value.find("doubleValue"); it != value.end()) return plainValue(*it);
    if (value.contains("nullValue")) return {};
    if (const auto it = value.find("timestampValue"); it != value.end()) {
        const QDateTime t = it->is_string() ? QDateTime::fromString(jsonText(*it), Qt::ISODateWithMs)
                                            : QDateTime();
        return t.isValid() ? Value(firestore::Timestamp::fromDateTime(t)) : Value();
    }
    if (const auto it = value.find("arrayValue"); it != value.end()) {
        firestore::Array list;
        // A list without "values" is an empty list: the null default keeps the missing key from
        // being an error. Maps do the same with "fields".
        const json values = it->is_object() ? it->value("values", json()) : json();
        if (!values.is_null())
            for (const json& element : values) list.push_back(parseFirestoreValue(element));
        return list;
    }
    if (const auto it = value.find("mapValue"); it != value.end()) {
        firestore::Map map;
        const json fields = it->is_object() ? it->value("fields", json()) : json();
        if (!fields.is_null())
            for (const auto& [key, member] : fields.items())
                map[QString::fromStdString(key)] = parseFirestoreValue(member);
        return map;
    }
    return {};
}

// Checks the host, then appends the document path. getUserModelViaRest builds the address as an
// argument of its request, so a refused host throws before the token is sent.
QUrl AuthService::userDocumentUrl(const QString& uid) const {
    QUrl url(m_rest.host);
    const QString host = url.host();
    const bool secure = url.scheme() == QLatin1String("https") && !host.isEmpty();
    // Besides localhost only literal loopback addresses pass: any other name gives an empty
    // QHostAddress, which is not loopback, and no lookup is made.
    const bool loopback = url.scheme() == QLatin1String("http") &&
                          (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
    if (!url.isValid() || !(secure || loopback) || !url.userInfo().isEmpty())
        throw async::CloudError(QStringLiteral("invalid-argument"),
                                QStringLiteral("the REST host must be an HTTPS address"));
    // Slashes are escaped too, so a uid "a/b" becomes "a%2Fb" and stays one path segment.
    const auto segment = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    // One arg call fills both places at once; chained calls would take the "%2" of an escaped
    // "%2F" in the project for the second place.
    path += QStringLiteral("/v1/projects/%1/databases/(default)/documents/users/%2")
                .arg(segment(m_rest.projectId), segment(uid));
    // Strict mode keeps the escapes; the default mode would turn "%2F" into "%252F".
    url.setPath(path, QUrl::StrictMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
