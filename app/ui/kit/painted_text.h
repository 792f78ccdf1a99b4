#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Text painted by list delegates.

// Draws text on one line, vertically centred in rect and placed by alignment, in its own reading
// direction (a Latin name in an Arabic window keeps its ellipsis at its end).
void drawText(QPainter* p, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
              Qt::Alignment alignment);
// The text cut with an ellipsis at its end to fit width.
QString elided(const QFont& font, const QString& text, int width);
