/*
 * Turns passwords into encoded argon2id strings and checks candidates against them, in both cases
 * over the UTF-8 bytes of the password.
 */
#include "platform/auth/password_hash.h"

#include "platform/auth/sodium_init.h"

#include <sodium.h>
#include <stdexcept>

namespace auth {

QString hashPassword(const QString& password) {
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so the same password hashes to a different string every time;
    // only verifyPassword can compare them.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password) {
    ensureSodium();
    const QByteArray encoded = hash.toLatin1();
    // The encoded form must fit in crypto_pwhash_STRBYTES together with its terminating zero, so a
    // length equal to that limit is already too long.
    if (encoded.isEmpty() || encoded.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(encoded.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

}  // namespace auth
