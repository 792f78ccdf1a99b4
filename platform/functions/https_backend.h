#pragma once

#include "platform/auth/current_id_token.h"
#include "platform/functions/backend.h"

#include <QUrl>
#include <chrono>

namespace http {
class Client;
}

namespace functions {

// Where the functions are: https://<region>-<project>.<domain>/<name> in the cloud, or
// http://<emulator>/<project>/<region>/<name> for an emulator on this machine.
struct HttpsFunctionsOptions {
    QString projectId;
    QString domain = QStringLiteral("cloudfunctions.net");
    QString emulatorHost;  // "host:port", empty in the cloud
    std::chrono::milliseconds timeout{60'000};
};

// Calls over the callable HTTPS protocol: POST {"data": ...} with the ID token as bearer; the
// answer is {"result": ...} or {"error": {"status": "INVALID_ARGUMENT", "message": ...}}, whose
// status becomes the lower-case code ("invalid-argument"). A result that is not a map (a
// function that returns nothing answers null) reads as an empty map.
class HttpsBackend final : public Backend {
public:
    // Throws CloudError "invalid-argument" for an emulator host that is not on this machine.
    HttpsBackend(HttpsFunctionsOptions options, http::Client& client, auth::IdTokenSource idToken);

    QCoro::Task<firestore::Map> invoke(QString region, QString name, firestore::Map data) override;

    QUrl urlOf(const QString& region, const QString& name) const;

private:
    HttpsFunctionsOptions m_options;
    http::Client& m_client;
    auth::IdTokenSource m_idToken;
};

}  // namespace functions
