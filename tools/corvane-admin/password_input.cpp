/*
 * Reads a password from standard input or makes a random one. An empty result from readPassword()
 * leaves it to the caller to generate one.
 */
#include "tools/corvane-admin/password_input.h"

#include "platform/auth/tokens.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace admin {

namespace {

// Turns the terminal's echo off for the lifetime of the guard.
class NoEcho {
public:
    NoEcho() {
        // Fails when standard input is no terminal; m_active then stays false and the destructor
        // changes nothing.
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0) return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        m_active = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    ~NoEcho() {
        if (m_active) tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
    }

private:
    termios m_saved{};
    bool m_active = false;
};

}  // namespace

std::optional<QString> readPassword() {
    std::string line;
    if (isatty(STDIN_FILENO)) {
        std::cerr << "Password (empty: generate one): " << std::flush;
        // Lives until the end of this block, so echo returns once the line is read. The Enter key
        // is not echoed either, hence the newline printed below.
        NoEcho quiet;
        std::getline(std::cin, line);
        std::cerr << "\n";
    } else {
        std::getline(std::cin, line);
    }
    // getline drops only the "\n", so a piped "abc\r\n" would otherwise keep its "\r" in the
    // password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    return QString::fromStdString(line);
}

QString generatedPassword() {
    constexpr int kLength = 16;
    return auth::randomToken().left(kLength);
}

}  // namespace admin
