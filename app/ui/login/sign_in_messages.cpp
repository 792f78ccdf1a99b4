#include "app/ui/login/sign_in_messages.h"

#include <QHash>

QString signInMessageForCode(const QString& code) {
    static const QHash<QString, QString> messages{
        {QStringLiteral("user-not-found"), QStringLiteral("Aucun compte trouvé avec cet email.")},
        {QStringLiteral("wrong-password"), QStringLiteral("Mot de passe incorrect.")},
        {QStringLiteral("invalid-credential"), QStringLiteral("Mot de passe incorrect.")},
        {QStringLiteral("invalid-email"), QStringLiteral("Adresse email invalide.")},
        {QStringLiteral("user-disabled"), QStringLiteral("Ce compte a été désactivé.")},
        {QStringLiteral("too-many-requests"), QStringLiteral("Trop de tentatives. Réessayez dans quelques minutes.")},
        {QStringLiteral("network-request-failed"), QStringLiteral("Erreur réseau. Vérifiez votre connexion.")},
    };
    return messages.value(code, QStringLiteral("Erreur de connexion (%1).").arg(code));
}
