#pragma once

#include <QString>

namespace auth {

// Account passwords are kept only as argon2id hashes (libsodium's encoded form, which carries
// its own salt and limits). The interactive limits keep a sign-in well under a second.
QString hashPassword(const QString& password);
// False for a wrong password and for a hash that is not in the expected form.
bool verifyPassword(const QString& hash, const QString& password);

}  // namespace auth
