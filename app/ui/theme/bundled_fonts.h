#pragma once

#include <QString>
#include <QStringList>

// The fonts compiled into the application's resources (folder :/fonts).
namespace fonts {

inline const QString textFamily = QStringLiteral("Plus Jakarta Sans");
inline const QString headingFamily = QStringLiteral("Playfair Display");
inline const QString clientsFamily = QStringLiteral("DM Sans");  // the clients screen
inline const QString brandsFamily = QStringLiteral("Font Awesome 6 Brands");
inline const QString whatsappGlyph = QStringLiteral("\uf232");  // in brandsFamily

// Adds every bundled font to the application's font database; a second call adds nothing.
// Returns the family names that the bundled files declare. Needs a QGuiApplication.
QStringList registerBundled();

}  // namespace fonts
