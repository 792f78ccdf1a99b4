#pragma once

#include "platform/firestore/firestore.h"
#include "platform/functions/call_context.h"

#include <QByteArray>
#include <QDateTime>
#include <chrono>
#include <functional>
#include <map>
#include <qcoro/qcorotask.h>

namespace server {

// Sends a message to someone; the embedded backend's outbox stands in for WhatsApp and e-mail.
using Deliver = std::function<QCoro::Task<>(QString to, QString kind, QString text)>;

// One-time codes that prove a client's WhatsApp number, requested by a salon owner:
// "requestWhatsappOtp" {whatsapp, salonId} -> {sent: true} and
// "verifyWhatsappOtp" {whatsapp, code} -> {ok: true}.
//
// A code is six random digits, valid for 10 minutes and for at most 5 wrong tries; a new request
// for the same number replaces the previous code. Only a salted digest of the code is kept, and
// the code itself goes nowhere but the delivered message. A rejected code is a failure with a
// French message the dialog shows as it stands ("Code incorrect.", ...).
class WhatsappOtp {
public:
    static constexpr std::chrono::minutes validity{10};
    static constexpr int maxWrongTries = 5;

    WhatsappOtp(firestore::Firestore db, Deliver deliver);

    QCoro::Task<firestore::Map> request(firestore::Map data, functions::CallContext context);
    QCoro::Task<firestore::Map> verify(firestore::Map data, functions::CallContext context);

private:
    struct Pending {
        QByteArray salt;
        QByteArray digest;
        QDateTime expiresAt;
        int wrongTries = 0;
    };
    void dropExpired();

    firestore::Firestore m_db;
    Deliver m_deliver;
    // Keyed by the requesting owner and the number: one owner cannot use or spoil another's code.
    std::map<std::pair<QString, QString>, Pending> m_pending;
};

}  // namespace server
