#pragma once

#include <QFont>
#include <QString>

// The application's two type faces: Plus Jakarta Sans for text, Playfair Display for headings.
// Both are bundled as resources; where a face is missing the closest installed one stands in,
// so the window never falls back to a random system face.
class AppFonts {
public:
    static inline const QString textFamily = QStringLiteral("Plus Jakarta Sans");
    static inline const QString headingFamily = QStringLiteral("Playfair Display");

    // Registers every font file found in the application's resources; later calls do nothing.
    static void registerBundled();

    // The family that will really be used for text / headings (the bundled face or its stand-in).
    static QString resolvedTextFamily();
    static QString resolvedHeadingFamily();

    // Fonts sized in pixels, as the layouts are.
    static QFont text(int pixelSize = 14, QFont::Weight weight = QFont::Normal);
    static QFont heading(int pixelSize = 22, QFont::Weight weight = QFont::Bold);
};
