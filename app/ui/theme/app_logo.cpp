/*
 * Renders the SVG logo into transparent square pixmaps, singly or gathered into an icon.
 */
#include "app/ui/theme/app_logo.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap appLogo(int size, qreal devicePixelRatio) {
    static QSvgRenderer renderer(QStringLiteral(":/logo/corvane.svg"));
    // In device pixels: size 32 at ratio 2.0 gives 64 by 64.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon appLogoIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(appLogo(size));
    return icon;
}
