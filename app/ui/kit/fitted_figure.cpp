/*
 * Measures the text at full size and derives the pixel size and wrapping from the width available.
 */
#include "app/ui/kit/fitted_figure.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

void fitFigure(QLabel* figure, int fullPixelSize, int leastPixelSize) {
    QFont font = figure->font();
    const int room = figure->contentsRect().width();
    int size = fullPixelSize;
    bool wrap = false;
    // A label without width yet keeps the full size.
    if (room > 0) {
        QFont full = font;
        full.setPixelSize(fullPixelSize);
        const double needed = QFontMetricsF(full).horizontalAdvance(figure->text());
        if (needed > room) {
            // At full size 30, a text needing 150 in a room of 100 gets 30 * 100 / 150 = 20.
            size = std::max(leastPixelSize, int(fullPixelSize * room / needed));
            QFont least = full;
            least.setPixelSize(size);
            wrap = QFontMetricsF(least).horizontalAdvance(figure->text()) > room;
        }
    }
    if (figure->wordWrap() != wrap) figure->setWordWrap(wrap);
    if (font.pixelSize() == size) return;
    font.setPixelSize(size);
    figure->setFont(font);
}
