#pragma once

#include <QStringView>
#include <cstdint>
#include <cstring>

// Whether two texts hold the same characters, compared inline: the size first, then four
// characters at a time. Record keys and client keys are short, and Qt's comparison is a library
// call that cost more than the comparison itself in loops over thousands of records.
inline bool sameText(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(a.utf16());
    const auto* q = reinterpret_cast<const unsigned char*>(b.utf16());
    size_t left = size_t(a.size()) * sizeof(char16_t);
    for (; left >= 8; p += 8, q += 8, left -= 8) {
        uint64_t x, y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y) return false;
    }
    for (; left > 0; p += 2, q += 2, left -= 2) {
        if (p[0] != q[0] || p[1] != q[1]) return false;
    }
    return true;
}
