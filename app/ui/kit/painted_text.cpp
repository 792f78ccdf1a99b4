/*
 * Measures and paints single lines of text; drawText adds no ellipsis, so text that may be too
 * wide goes through elided first.
 */
#include "app/ui/kit/painted_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void drawText(QPainter* p, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment) {
    p->setFont(font);
    p->setPen(colour);
    p->setLayoutDirection(Qt::LayoutDirectionAuto);
    // AlignAbsolute keeps left and right physical even when the text runs right to left.
    p->drawText(rect, int(alignment | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

QString elided(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
}
