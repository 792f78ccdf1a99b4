/*
 * Picks one font family for each of three uses and builds pixel-sized fonts from the picks. The
 * picks sit in one static that the first getter fills and reload() overwrites, so faces registered
 * after that first call are missed until reload() runs. A QFont already handed out keeps the
 * family it was built with.
 */
#include "app/ui/theme/app_fonts.h"

#include "app/ui/theme/bundled_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The list order is the order of preference; the comparison ignores case, and `last` comes back
// without a check that it is installed.
QString firstAvailable(const QStringList& candidates, const QString& last) {
    const QStringList families = QFontDatabase::families();
    for (const QString& f : candidates)
        if (families.contains(f, Qt::CaseInsensitive)) return f;
    return last;
}

// Resolved once: asking the font database for its families on every font would be slow.
struct Resolved {
    QString text;
    QString heading;
    QString clients;
};

Resolved resolve() {
    Resolved r;
    r.text = firstAvailable({fonts::textFamily, QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")},
                            QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    // Needs r.text filled first: it stands in here and for the clients face when no candidate is
    // installed.
    r.heading = firstAvailable({fonts::headingFamily, QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")},
                               r.text);
    r.clients = firstAvailable({fonts::clientsFamily}, r.text);
    return r;
}

Resolved& resolved() {
    static Resolved r = resolve();
    return r;
}

}  // namespace

void AppFonts::reload() { resolved() = resolve(); }

QString AppFonts::resolvedTextFamily() { return resolved().text; }

QString AppFonts::resolvedHeadingFamily() { return resolved().heading; }

QString AppFonts::resolvedClientsFamily() { return resolved().clients; }

QFont AppFonts::text(int pixelSize, QFont::Weight weight) {
    QFont f(resolvedTextFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QFont AppFonts::heading(int pixelSize, QFont::Weight weight) {
    QFont f(resolvedHeadingFamily());
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QFont AppFonts::clients(int pixelSize, QFont::Weight weight) {
    QFont f(resolvedClientsFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}
