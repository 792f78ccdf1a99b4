#pragma once

#include <QColor>
#include <array>

namespace agenda {

// The colour of a column, by its position: it tells columns apart, not statuses.
inline QColor columnColor(int column) {
    static constexpr std::array<QColor, 8> palette{{
        {0x7D, 0xD3, 0xFC},  // light blue
        {0xFD, 0xA4, 0xAF},  // rose
        {0xFC, 0xD3, 0x4D},  // amber
        {0xA5, 0xF3, 0xFC},  // cyan
        {0xFC, 0xA5, 0xA5},  // light red
        {0xA7, 0x8B, 0xFA},  // violet
        {0x86, 0xEF, 0xAC},  // green
        {0xFB, 0xCF, 0xE8},  // pink
    }};
    return palette.at(size_t(column) % palette.size());
}

}  // namespace agenda
