#pragma once

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

namespace firestore {
class Firestore;
}

namespace cloudapp {

// Where the embedded backends "send" e-mails and messages: the collection `_outbox` of the
// document store (to, kind, text, createdAt). Its texts may carry one-time secrets (reset codes,
// one-time codes), so it is never a plain file and never printed by the program itself; the
// owner of the machine reads it with `corvane-admin outbox`.
class Outbox {
public:
    struct Message {
        QString to;
        QString kind;  // "password-reset", "whatsapp-otp"...
        QString text;
        QDateTime createdAt;  // UTC
    };

    // Delivers through Firestore::instance().
    static QCoro::Task<> deliver(QString to, QString kind, QString text);
    static QCoro::Task<> deliver(firestore::Firestore db, QString to, QString kind, QString text);
    // Every message, oldest first.
    static QCoro::Task<std::vector<Message>> messages(firestore::Firestore db);
};

}  // namespace cloudapp
