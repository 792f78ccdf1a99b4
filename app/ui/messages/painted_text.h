#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Text that delegates paint: each text in its own reading direction, so that a French name or
// message in a right-to-left window keeps its punctuation and its ellipsis at its end.
namespace painted_text {

// The size a text takes broken into lines no wider than maxWidth, at word boundaries and, for a
// word longer than a line (an address, say), anywhere inside it: as wide as its widest line.
QSize measureWrapped(const QString& text, const QFont& font, int maxWidth);
// Draws those lines in rect, each aligned left, right or centred (Qt::AlignLeft, AlignRight,
// AlignHCenter). Measured for a row's size and drawn when painted, the lines come out the same.
void drawWrapped(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
                 Qt::Alignment alignment);
// Draws one line with the painter's font and pen, aligned in rect by flags (taken as absolute:
// Qt::AlignLeft is the left side in either direction).
void drawLine(QPainter& painter, const QRect& rect, int flags, const QString& text);

}  // namespace painted_text
