#pragma once

#include <QString>
#include <optional>

namespace admin {

// The password given on standard input: typed at a prompt without echo on a terminal, or the
// first line of a pipe. None when nothing was given (an empty line or no input at all).
std::optional<QString> readPassword();

// A fresh random password for an account, shown once to the person who asked for it.
QString generatedPassword();

}  // namespace admin
