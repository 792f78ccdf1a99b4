/*
 * Measures and draws text with QTextLayout, choosing the direction from each text instead of from
 * the window. Measuring and drawing both go through layOut(), so the same text, font and width
 * break into the same lines.
 */
#include "app/ui/messages/painted_text.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace painted_text {

namespace {

// Lays the text out at width and returns the widest line's width and the total height.
QSizeF layOut(QTextLayout& layout, int width) {
    QTextOption option;
    // The direction decides on which side trailing punctuation falls.
    option.setTextDirection(layout.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Every line starts at the left of its box, whatever its direction: drawWrapped() places it.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    // Keeps the shaped glyphs, since drawWrapped() draws from the layout after it is built.
    layout.setCacheEnabled(true);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, height};
}

// Line breaks as the layout expects them.
QString paragraphText(const QString& text) {
    QString copy = text;
    copy.replace(u'\n', QChar::LineSeparator);
    return copy;
}

}  // namespace

QSize measureWrapped(const QString& text, const QFont& font, int maxWidth) {
    if (text.isEmpty()) return {};
    QTextLayout layout(paragraphText(text), font);
    // A zero or negative width is laid out as one pixel.
    const QSizeF used = layOut(layout, std::max(1, maxWidth));
    // Rounded up so that no fraction of a line is cut: 87.2 becomes 88, unless maxWidth is
    // smaller.
    return {std::min(maxWidth, int(std::ceil(used.width()))), int(std::ceil(used.height()))};
}

void drawWrapped(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
                 Qt::Alignment alignment) {
    if (text.isEmpty()) return;
    QTextLayout layout(paragraphText(text), font);
    layOut(layout, rect.width());
    painter.save();
    painter.setPen(colour);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // For a 140-pixel line in a 200-pixel rect, spare is 60, so x is 60 aligned right and 30
        // centred.
        const qreal spare = rect.width() - line.naturalTextWidth();
        qreal x = 0;
        if (alignment & Qt::AlignRight) x = spare;
        else if (alignment & Qt::AlignHCenter) x = spare / 2;
        // The line already holds its own vertical offset, so only the rect's top is added.
        line.draw(&painter, QPointF(rect.left() + x, rect.top()));
    }
    painter.restore();
}

void drawLine(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    painter.save();
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(rect, flags | Qt::AlignAbsolute, text);
    painter.restore();
}

}  // namespace painted_text
