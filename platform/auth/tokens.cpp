/*
 * Makes random tokens and computes the digests under which they can be filed without keeping the
 * token itself.
 */
#include "platform/auth/tokens.h"

#include "platform/auth/sodium_init.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <sodium.h>

namespace auth {

QString randomToken() {
    ensureSodium();
    // 32 random bytes become 43 characters of URL-safe Base64 once the padding is dropped.
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    const QString token = QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Wipes the raw bytes; the encoded token lives on in the returned string.
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return token;
}

// Unsalted, so a token always gives the same 64 hex digits and can be looked up by them.
QString tokenDigest(const QString& token) {
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace auth
