/*
 * Issues and checks one-time codes, with all state in memory. A request passes the argument,
 * ownership and rate checks in that order, then stores a salted digest under the owner and number,
 * and only then sends the code. Verification finds that entry by the same pair and hashes the
 * given code with the stored salt. An entry goes away on success, expiry, too many wrong tries or
 * failed delivery, and a new request replaces it. Because request suspends while others may run,
 * it looks its entry up again after the delivery.
 */
#include "server/whatsapp_otp.h"

#include "platform/async/clock.h"
#include "platform/async/cloud_error.h"
#include "server/caller.h"

#include <QRegularExpression>
#include <sodium.h>

namespace server {

using async::CloudError;

namespace {

constexpr size_t kSaltBytes = crypto_generichash_KEYBYTES;
constexpr size_t kDigestBytes = crypto_generichash_BYTES;

// International form with a leading plus, as the booking form writes it (E.164: at most 15 digits).
QString whatsappArgument(const firestore::Map& data) {
    // One digit from 1 to 9 and 6 to 14 more make 7 to 15 digits. Nothing is trimmed or
    // reformatted, so a number with inner spaces or without the plus is refused.
    static const QRegularExpression e164(QStringLiteral("^\\+[1-9][0-9]{6,14}$"));
    const QString number = textArgument(data, QStringLiteral("whatsapp"));
    if (!e164.match(number).hasMatch())
        throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("Numéro WhatsApp invalide."));
    return number;
}

// The salt is passed as the key of the hash, so equal codes get different digests from one request
// to the next, and a code can be checked only with the salt stored beside its digest.
QByteArray digestOf(const QByteArray& salt, const QString& code) {
    const QByteArray text = code.toUtf8();
    QByteArray out(kDigestBytes, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(text.constData()), text.size(),
                       reinterpret_cast<const unsigned char*>(salt.constData()), salt.size());
    return out;
}

// Forgets the requests that left the window; answers the minutes (rounded up) until one more is
// admitted, or 0 when one is now.
qint64 minutesUntilAdmitted(std::deque<QDateTime>& requests, int max, const QDateTime& now) {
    // Requests are stored oldest first, so dropping from the front is enough. With a window of
    // 3600 s and a full queue whose oldest request is 600 s old, the wait is 3000 s and the answer
    // (3000 + 59) / 60 = 50 minutes. One remaining second still gives 1, so a refusal never reads
    // as 0.
    const qint64 window = std::chrono::seconds(WhatsappOtp::requestWindow).count();
    while (!requests.empty() && requests.front().secsTo(now) >= window) requests.pop_front();
    if (static_cast<int>(requests.size()) < max) return 0;
    const qint64 wait = window - requests.front().secsTo(now);
    return (wait + 59) / 60;
}

CloudError tooManyCodes(const char* forWhat, qint64 minutes) {
    return CloudError(QStringLiteral("resource-exhausted"),
                      QStringLiteral("Trop de codes demandés pour %1. Réessayez dans %2 minutes.")
                          .arg(QString::fromUtf8(forWhat))
                          .arg(minutes));
}

}  // namespace

WhatsappOtp::WhatsappOtp(firestore::Firestore db, Deliver deliver)
    : m_db(std::move(db)), m_deliver(std::move(deliver)) {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure. It has to run before the random and hash calls below.
    if (sodium_init() < 0) throw CloudError(QStringLiteral("internal"), QStringLiteral("libsodium unavailable"));
}

void WhatsappOtp::dropExpired() {
    const QDateTime now = async::Clock::instance().now();
    // Same boundary as in verify: a code is already expired at the exact instant of expiresAt.
    std::erase_if(m_pending, [&](const auto& entry) { return entry.second.expiresAt <= now; });
}

void WhatsappOtp::admitRequest(const QString& number, const QString& salonId) {
    const QDateTime now = async::Clock::instance().now();
    std::deque<QDateTime>& byNumber = m_requestsByNumber[number];
    std::deque<QDateTime>& bySalon = m_requestsBySalon[salonId];
    // Both limits are tested before either queue grows, so a refused request uses up no share of
    // the number or the salon.
    if (const qint64 wait = minutesUntilAdmitted(byNumber, maxRequestsPerNumber, now)) throw tooManyCodes("ce numéro", wait);
    if (const qint64 wait = minutesUntilAdmitted(bySalon, maxRequestsPerSalon, now)) throw tooManyCodes("ce salon", wait);
    byNumber.push_back(now);
    bySalon.push_back(now);
}

QCoro::Task<firestore::Map> WhatsappOtp::request(firestore::Map data, functions::CallContext context) {
    const QString uid = requireUid(context);
    const QString number = whatsappArgument(data);
    const QString salonId = textArgument(data, QStringLiteral("salonId"));
    // Ownership is settled before admitRequest, so someone who does not own the salon cannot use
    // up its share or the number's.
    auto requireSalonOwnerTask = requireSalonOwner(m_db, uid, salonId);
    co_await std::move(requireSalonOwnerTask);
    admitRequest(number, salonId);

    // The draw is uniform over 0 to 999999 and padded with zeros to six digits: 42 becomes
    // "000042".
    const QString code = QStringLiteral("%1").arg(randombytes_uniform(1'000'000), 6, 10, QLatin1Char('0'));
    Pending pending;
    pending.salt = QByteArray(kSaltBytes, Qt::Uninitialized);
    randombytes_buf(pending.salt.data(), pending.salt.size());
    pending.digest = digestOf(pending.salt, code);
    pending.expiresAt = async::Clock::instance().now().addSecs(std::chrono::seconds(validity).count());

    dropExpired();
    const auto key = std::make_pair(uid, number);
    // Replaces any earlier code of this pair, and its count of wrong tries starts again at 0.
    m_pending[key] = pending;
    try {
        const QString text =
            QStringLiteral("Votre code de vérification Corvane : %1. Il expire dans 10 minutes.").arg(code);
        auto delivering = m_deliver(number, QStringLiteral("whatsapp-otp"), text);
        co_await std::move(delivering);
    } catch (...) {
        // A code nobody received must not stay valid.
        auto it = m_pending.find(key);
        // While the delivery was awaited, a newer request may have replaced the entry, or verify
        // may have removed it. The digest comparison makes sure that only this request's own code
        // is withdrawn.
        if (it != m_pending.end() && it->second.digest == pending.digest) m_pending.erase(it);
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("Impossible d'envoyer le code WhatsApp."));
    }
    co_return firestore::Map{{QStringLiteral("sent"), true}};
}

QCoro::Task<firestore::Map> WhatsappOtp::verify(firestore::Map data, functions::CallContext context) {
    const QString uid = requireUid(context);
    const QString number = whatsappArgument(data);
    auto codeIt = data.find(QStringLiteral("code"));
    // A missing or non-text code is not refused as an argument; it becomes an empty text and is
    // compared like any other.
    const QString code = codeIt != data.end() && codeIt->second.isString() ? codeIt->second.toString() : QString();

    auto it = m_pending.find({uid, number});
    if (it == m_pending.end())
        throw CloudError(QStringLiteral("not-found"), QStringLiteral("Aucun code en attente. Demandez un nouveau code."));
    // Nothing is awaited after the lookup, so no other call on this thread can run in between and
    // invalidate this reference.
    Pending& pending = it->second;
    if (async::Clock::instance().now() >= pending.expiresAt) {
        m_pending.erase(it);
        throw CloudError(QStringLiteral("deadline-exceeded"), QStringLiteral("Code expiré. Demandez un nouveau code."));
    }
    const QByteArray given = digestOf(pending.salt, code);
    // sodium_memcmp takes the same time wherever the bytes differ, and returns 0 when they are
    // equal.
    if (sodium_memcmp(given.constData(), pending.digest.constData(), kDigestBytes) == 0) {
        m_pending.erase(it);  // a code proves the number once
        co_return firestore::Map{{QStringLiteral("ok"), true}};
    }
    // Wrong tries 1 to 4 keep the code usable. The fifth raises the count to 5 and removes the
    // entry, so a later try finds no pending code.
    if (++pending.wrongTries >= maxWrongTries) {
        m_pending.erase(it);
        throw CloudError(QStringLiteral("resource-exhausted"), QStringLiteral("Trop de tentatives. Demandez un nouveau code."));
    }
    throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("Code incorrect."));
}

}  // namespace server
