#include "app/ui/kit/material_icon.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

namespace {

// The family of the bundled icon font, registered at first use. Without it (a build without the
// resource) the glyphs are drawn by whatever font stands in, which shows nothing harmful.
const QString& iconFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/MaterialIcons/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return family;
}

}  // namespace

QPixmap materialPixmap(MaterialIcon icon, const QColor& colour, int size, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QFont font(iconFamily());
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::NoFontMerging);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(static_cast<char16_t>(icon))));
    return pixmap;
}

QIcon materialIcon(MaterialIcon icon, const QColor& colour, int size) {
    return QIcon(materialPixmap(icon, colour, size));
}
