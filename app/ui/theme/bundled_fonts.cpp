/*
 * Loads the .ttf files under :/fonts into the font database on the first call and returns their
 * sorted family names, which later calls get from a static.
 */
#include "app/ui/theme/bundled_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace fonts {

QStringList registerBundled() {
    static const QStringList families = [] {
        QStringList found;
        QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const int id = QFontDatabase::addApplicationFont(it.next());
            // A file that fails is logged and skipped, so the rest still load.
            if (id < 0) {
                qWarning("Bundled font %s could not be loaded", qPrintable(it.filePath()));
                continue;
            }
            // Files for different weights can share a family name, which is listed once.
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!found.contains(family)) found.append(family);
        }
        found.sort();
        return found;
    }();
    return families;
}

}  // namespace fonts
