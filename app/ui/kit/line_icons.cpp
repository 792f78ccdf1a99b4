/*
 * Draws glyphs as stroked paths and recolours existing icons. lineIcon renders a glyph once for
 * each of two pixel ratios, while tintedPixmap works on the pixels of a ready icon.
 */
#include "app/ui/kit/line_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Points are fractions of the size, so a glyph keeps its shape at any size. The stroke is a tenth
// of it: 2 at size 20.
QPixmap drawGlyph(LineGlyph glyph, const QColor& colour, int size, qreal dpr) {
    QPixmap pm(QSize(size, size) * dpr);
    // Set before painting, so that the path can use device-independent coordinates.
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, size / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double s = size;
    QPainterPath path;
    switch (glyph) {
        case LineGlyph::Close:
            path.moveTo(0.28 * s, 0.28 * s), path.lineTo(0.72 * s, 0.72 * s);
            path.moveTo(0.72 * s, 0.28 * s), path.lineTo(0.28 * s, 0.72 * s);
            break;
        case LineGlyph::ChevronUp:
            path.moveTo(0.28 * s, 0.62 * s), path.lineTo(0.5 * s, 0.4 * s), path.lineTo(0.72 * s, 0.62 * s);
            break;
        case LineGlyph::ChevronDown:
            path.moveTo(0.28 * s, 0.4 * s), path.lineTo(0.5 * s, 0.62 * s), path.lineTo(0.72 * s, 0.4 * s);
            break;
    }
    p.drawPath(path);
    return pm;
}

}  // namespace

QIcon lineIcon(LineGlyph glyph, const QColor& colour, int size) {
    QIcon icon;
    for (qreal dpr : {1.0, 2.0}) icon.addPixmap(drawGlyph(glyph, colour, size, dpr));
    return icon;
}

QPixmap tintedPixmap(const QIcon& icon, int size, const QColor& colour, qreal devicePixelRatio) {
    QPixmap pm = icon.pixmap(QSize(size, size), devicePixelRatio);
    if (pm.isNull()) return pm;
    QPainter p(&pm);
    // SourceIn keeps the alpha already in the pixmap and takes the colour from the fill.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(0, 0), pm.size()), colour);
    return pm;
}
