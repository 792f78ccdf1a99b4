#pragma once

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ui_testing {

// What a widget paints across its width, as runs of columns holding ink: pixels far from its
// background (the colour just inside its top edge, in the middle), its border left out. Columns
// closer than `gap` join one run, so a label is one run and an icon beside it another.
inline std::vector<std::pair<int, int>> inkRuns(QWidget* w, int gap = 5) {
    const QImage image = w->grab().toImage();
    constexpr int inset = 4;
    const QRgb background = image.pixel(image.width() / 2, inset);
    const auto far = [background](QRgb p) {
        return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                   std::abs(qBlue(p) - qBlue(background)) > 180;
    };
    std::vector<std::pair<int, int>> runs;
    for (int x = inset; x < image.width() - inset; ++x) {
        bool ink = false;
        for (int y = inset; y < image.height() - inset && !ink; ++y) ink = far(image.pixel(x, y));
        if (!ink) continue;
        if (!runs.empty() && x - runs.back().second <= gap) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    return runs;
}

}  // namespace ui_testing
