#pragma once

#include <QFont>
#include <QString>

// The application's type faces: Plus Jakarta Sans for text, Playfair Display for headings, DM Sans
// for the clients screen (bundled, see bundled_fonts.h). Where a face is missing the closest installed one stands in,
// so the window never falls back to a random system face.
class AppFonts {
public:
    // Looks the families up again, after fonts were registered.
    static void reload();

    // The family that will really be used for text / headings (the bundled face or its stand-in).
    static QString resolvedTextFamily();
    static QString resolvedHeadingFamily();
    static QString resolvedClientsFamily();

    // Fonts sized in pixels, as the layouts are.
    static QFont text(int pixelSize = 14, QFont::Weight weight = QFont::Normal);
    static QFont heading(int pixelSize = 22, QFont::Weight weight = QFont::Bold);
    static QFont clients(int pixelSize = 14, QFont::Weight weight = QFont::Normal);
};
