#pragma once

#include "platform/cloudapp/outbox.h"
#include "platform/firestore/firestore.h"
#include "platform/functions/call_context.h"

#include <QByteArray>
#include <QDateTime>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <qcoro/qcorotask.h>

namespace server {

// Sends a message to someone; the embedded backend's outbox stands in for WhatsApp and e-mail.
using Deliver = cloudapp::Deliver;

// One-time codes that prove a client's WhatsApp number, requested by a salon owner:
// "requestWhatsappOtp" {whatsapp, salonId} -> {sent: true} and
// "verifyWhatsappOtp" {whatsapp, code} -> {ok: true}.
//
// A code is six random digits, valid for 10 minutes and for at most 5 wrong tries; a new request
// for the same number replaces the previous code. Only a salted digest of the code is kept, and
// the code itself goes nowhere but the delivered message. A rejected code is a failure with a
// French message the dialog shows as it stands ("Code incorrect.", ...). Since a code reaches
// someone's phone, a number gets at most maxRequestsPerNumber codes within requestWindow, from
// any salon, and a salon sends at most maxRequestsPerSalon; beyond, "resource-exhausted".
class WhatsappOtp {
public:
    static constexpr std::chrono::minutes validity{10};
    static constexpr int maxWrongTries = 5;
    static constexpr std::chrono::minutes requestWindow{60};
    static constexpr int maxRequestsPerNumber = 5;
    static constexpr int maxRequestsPerSalon = 60;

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
    // Fails "resource-exhausted" when the number or the salon had its share of codes within
    // the window; otherwise counts this request for both.
    void admitRequest(const QString& number, const QString& salonId);

    firestore::Firestore m_db;
    Deliver m_deliver;
    // Keyed by the requesting owner and the number: one owner cannot use or spoil another's code.
    std::map<std::pair<QString, QString>, Pending> m_pending;
    // When codes were sent within the window, oldest first.
    std::map<QString, std::deque<QDateTime>> m_requestsByNumber;
    std::map<QString, std::deque<QDateTime>> m_requestsBySalon;
};

}  // namespace server
