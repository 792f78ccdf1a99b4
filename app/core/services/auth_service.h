#pragma once

#include "app/core/models/user_model.h"
#include "platform/auth/auth.h"
#include "platform/firestore/firestore.h"

#include <QString>
#include <QUrl>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

// The application's view of the signed-in account: sign-in, sign-out, the password-reset e-mail,
// and the load of the account's user document, through the database client first and through
// the database's REST interface when that read fails or finds nothing.
class AuthService {
public:
    // Where the REST fallback reads: a setting of the cloud app, never a constant in code.
    struct RestEndpoint {
        QString host;  // scheme and host, "https://firestore.googleapis.com"
        QString projectId;
    };

    // Over the default app's clients and its options.
    AuthService();

    // Errors of the identity client reach the caller unchanged, with their codes.
    QCoro::Task<auth::User> signInWithEmail(QString email, QString password) const;
    // Signs out, then empties the caches of other users' details. A failing sign-out reaches
    // the caller and leaves the caches as they are.
    QCoro::Task<> signOut() const;
    QCoro::Task<> sendPasswordResetEmail(QString email) const;

    // The user record of uid, or none; never fails.
    QCoro::Task<std::optional<UserModel>> getUserModel(QString uid) const;

    // --- Account deletion ---
    // Deletes the signed-in owner's data (user document, bookings, notifications, points, the
    // salon with its team, appointments, promotions, charges, reviews, waiting list and stock,
    // the conversations with their messages, the profile photo), then the account itself. Fails
    // with "Non connecté" without a user, and with "requires-recent-login", deleting nothing,
    // when the sign-in is too old for the identity service to accept the deletion. Deletes in
    // batches of at most 500 documents.
    QCoro::Task<> deleteAccount() const;

private:
    friend struct AuthServiceTestAccess;

    QCoro::Task<std::optional<UserModel>> getUserModelViaRest(QString uid) const;
    // One typed value of the REST interface as a plain value; none for the kinds a user
    // document does not use (references, geographic points, bytes).
    static firestore::Value parseFirestoreValue(const nlohmann::json& value);
    // The user document's REST address. The ID token goes only to the configured host and only
    // over HTTPS (plain HTTP to this machine's loopback, for tests); anything else is refused.
    QUrl userDocumentUrl(const QString& uid) const;

    auth::Auth* m_auth;
    firestore::Firestore* m_db;
    RestEndpoint m_rest;
};
