#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Small line glyphs drawn in code, so the kit needs no icon files: the dialog's close cross and
// the chevrons of collapsible cards.
enum class LineGlyph { Close, ChevronUp, ChevronDown };

QIcon lineIcon(LineGlyph glyph, const QColor& colour, int size = 20);

// An icon recoloured in one colour (its shape kept by its alpha), at the given size in
// device-independent pixels and the given device pixel ratio.
QPixmap tintedPixmap(const QIcon& icon, int size, const QColor& colour, qreal devicePixelRatio);
