#pragma once

#include <QFont>
#include <QString>
#include <QGlyphRun>
#include <QTextLayout>

namespace ui_testing {

// Whether run, found inside text, reads left to right on screen once the text is laid out as a
// painter lays out one line (in its own direction, from its first strong letter, unless told):
// each of its letters and digits stands to the right of the one before. Inside Arabic text an
// amount ("30 MAD"), a phone number or an address that is not kept whole is reordered ("MAD 30",
// "212600000002+") and fails this.
inline bool readsLeftToRight(const QString& text, const QString& run, const QFont& font,
                             Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) {
    const qsizetype start = text.indexOf(run);
    if (start < 0) return false;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    qreal previous = -1;
    for (qsizetype i = start; i < start + run.size(); ++i) {
        if (text.at(i).isSpace()) continue;
        // Where the character's glyph is drawn.
        const QList<QGlyphRun> glyphs = line.glyphRuns(int(i), 1);
        if (glyphs.isEmpty() || glyphs.first().positions().isEmpty()) return false;
        const qreal x = glyphs.first().positions().first().x();
        if (x <= previous) return false;
        previous = x;
    }
    return true;
}

}  // namespace ui_testing
