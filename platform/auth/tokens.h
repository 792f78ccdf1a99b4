#pragma once

#include <QString>

namespace auth {

// A fresh random secret of 32 bytes from libsodium, base64url without padding.
QString randomToken();
// The name under which a token is filed: its SHA-256 in hexadecimal. The store keeps only this,
// so reading the store does not give away a usable token.
QString tokenDigest(const QString& token);

}  // namespace auth
